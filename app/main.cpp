// The program entry: builds the long-lived objects in their order, decides the single
// instance before any text table is read, shows the splash and the main form, and
// destroys everything in reverse order when the event loop ends.
#include "app/Application.h"
#include "app/ProgramFrame.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    return ProgramFrame::Run(app);
}
