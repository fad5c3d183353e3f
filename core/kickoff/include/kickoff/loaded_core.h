#pragma once
// What the loader builds: the start program's non-widget core (snippet library, settings).

#include <QObject>

#include "kickoff/kickoff_export.h"

namespace kickoff {

// The start program derives its core from this class. The loader constructs it on the loader
// thread, so the constructor must create no widget and must reach the loading screen only
// through queued signals or queued calls. A valid core is moved to the GUI thread, together with
// its children, before the loader hands it over; the start program then builds its window on the
// GUI thread. The core must have no parent.
class KICKOFF_EXPORT LoadedCore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool is_valid READ is_valid CONSTANT)

public:
    using QObject::QObject;

    // Read once, on the loader thread, right after construction: false makes the loader hand
    // over nothing. May throw; the loader reports that as a failed start-up.
    virtual bool is_valid() const = 0;
};

} // namespace kickoff
