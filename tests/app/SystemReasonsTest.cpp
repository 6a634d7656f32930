// The system's reasons in the boxes, in the program's language.
#include "app/SystemReasons.h"

#include "foundation/cmcGTex.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimRadioHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include <sys/file.h>

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ProgramHarness;

// Each case holds the text as it arrives, followed by what the English and German tables should
// turn it into.
struct ReasonCase {
    std::string given;
    const char* english;
    const char* german;
};

// The ports' own words and the C library's, each as it reaches a box.
TEST(SystemReasonsTest, TheReasonsAPersonMeetsAreInTheProgramsLanguage)
{
    // The English column is not always the input. For EBUSY, the C library's text becomes "In use
    // by another program", so a lookup happens even in English. The last case comes out identical
    // in both languages.
    const ReasonCase cases[] = {
        {"COM3 (/dev/ttyUSB2): no such device", "COM3 (/dev/ttyUSB2): no such device",
         "COM3 (/dev/ttyUSB2): Gerät nicht vorhanden"},
        {"COM3 (/dev/ttyS0): permission denied; the group \"dialout\" grants access (join it, then log in again)",
         "COM3 (/dev/ttyS0): permission denied; the group \"dialout\" grants access (join it, then log in again)",
         "COM3 (/dev/ttyS0): Zugriff verweigert; die Gruppe „dialout“ gewährt den Zugriff (treten Sie ihr bei und "
         "melden Sie sich neu an)"},
        {"COM1 (/dev/ttyUSB0): in use by another program", "COM1 (/dev/ttyUSB0): in use by another program",
         "COM1 (/dev/ttyUSB0): von einem anderen Programm belegt"},
        {std::strerror(ENOSPC), "No space left on device", "Kein Platz mehr auf dem Datenträger"},
        {std::strerror(EROFS), "Read-only file system", "Dateisystem nur lesbar"},
        {std::strerror(EACCES), "Permission denied", "Zugriff verweigert"},
        {std::strerror(EBUSY), "In use by another program", "Von einem anderen Programm belegt"},
        {std::strerror(ENXIO), "No such device", "Gerät nicht vorhanden"},
        {std::strerror(ENOENT), "No such file or directory", "Datei oder Ordner nicht vorhanden"},
        {"192.168.1.5:50000: connection refused", "192.168.1.5:50000: connection refused",
         "192.168.1.5:50000: connection refused"},
    };
    cmcGTex english;
    // Each language's table is opened from the shipped data folder, so the expectations follow the
    // shipped texts.
    english.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL");
    cmcGTex german;
    german.Open(std::string(R5520_DATA_DIR) + "/KTR5520_DEU.OVL");
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(LocalReasons(c.given, english), c.english);
        EXPECT_EQ(LocalReasons(c.given, german), c.german);
    }
}

struct PortCase {
    const char* name;
    bool busy; // a pseudo-terminal another program holds, else a device that is not there
    const char* german;
    const char* english;
};

// A read on a COM port that does not open, in German: the box gives the system's reason
// in German too.
TEST(SystemReasonsWindowTest, TheCloneBoxGivesThePortsReasonInGerman)
{
    // In the first case the port names a path that does not exist; in the second it names a
    // pseudo-terminal the test holds.
    const PortCase cases[] = {
        {"no device", false, "Gerät nicht vorhanden", "no such device"},
        {"in use", true, "von einem anderen Programm belegt", "in use by another program"},
    };
    constexpr int kPort = 3;
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::PtyPair pty;
        ASSERT_TRUE(pty.IsOpen());
        // The exclusive lock is taken in both cases, but only the busy case maps the port to this
        // slave, so only there does the program find it held by another.
        ASSERT_EQ(::flock(pty.HeldSlave(), LOCK_EX | LOCK_NB), 0);
        ProgramHarness program;
        // Over the program's own map of the ports.
        const testing_support::ScopedPortMap ports({{kPort, c.busy ? pty.SlavePath() : "/nonexistent/ttyUSB9"}});
        program.ShowLanguage(1);
        program.ChooseFromMenu(QStringLiteral("CL_Menu_Port_Com[%1]").arg(kPort));
        program.ChooseFromMenu("CL_Menu_Clone_Read");
        // The read may report its failure only after some event-loop rounds, so the loop settles
        // up to 100 times until a box appears.
        for (int i = 0; i < 100 && program.prompter.boxes.empty(); ++i)
            program.Settle();
        ASSERT_EQ(program.prompter.boxes.size(), 1u);
        EXPECT_THAT(program.prompter.boxes[0].text, HasSubstr(c.german));
        // The English words must be absent too, so the box is not showing the untranslated reason
        // alongside the German one.
        EXPECT_THAT(program.prompter.boxes[0].text, Not(HasSubstr(c.english)));
    }
}

} // namespace
