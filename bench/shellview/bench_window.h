#pragma once
// The main window as the benchmarks build it: a host whose operations do nothing.

#include "shellview/main_ui.h"

class BenchWindow : public shellview::MainUI {
public:
    void save_snippet() override {}
    void _open_musedeck() override {}
    void _on_size_selected(double) override {}
};
