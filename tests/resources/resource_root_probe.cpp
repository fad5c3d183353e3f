// Prints the resource root this program finds from where it lies, for the resource root test,
// which copies it into folder layouts of its own.
#include <resources/resource_root.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(resources::resource_root()));
    return 0;
}
