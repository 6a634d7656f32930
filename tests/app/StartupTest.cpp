// Runs the program as a user would, in a sandbox of its own folders.
#include "platform/qt/InstanceAlert.h"
#include "tests/support/NotRegularFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The build supplies the program to launch and the shipped data folder through these two macros;
// every test starts that same program.
const QString kProgram = QStringLiteral(R5520_PROGRAM);
const QString kShippedData = QStringLiteral(R5520_DATA_DIR);

// Each test gets its own temporary folder: config/Qarn receives the settings file and run receives
// the lock file, because Start points the program's config and runtime folders there instead of
// the user's own.
class Startup : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends the test before any path inside the missing folder is used.
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath("config/Qarn");
        QDir(dir_.path()).mkpath("run");
        // run is set to owner-only access (0700), the mode Qt expects of XDG_RUNTIME_DIR; with
        // looser permissions Qt warns about the runtime folder.
        QFile::setPermissions(Path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Path(const QString& relative) const { return dir_.path() + "/" + relative; }
    QString SettingsPath() const { return Path("config/Qarn/KT-R5520#02.ini"); }
    // The tests seed, read and probe these exact paths, so they must be the paths the program
    // itself uses inside the sandbox.
    QString LockPath() const { return Path("run/Qarn KT-R5520#02 APP Exclusive Mutex.lock"); }

    // The child inherits the test's environment plus overrides: offscreen needs no display,
    // unattended keeps windows from waiting for a person, and leak reports are off so a sanitizer
    // build does not fail on exit. A failed ASSERT here returns only from Start, not from the
    // calling test.
    void Start(QProcess& process, const QString& dataDir) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("R5520_UNATTENDED", "1");
        env.insert("R5520_DATA_DIR", dataDir);
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_RUNTIME_DIR", Path("run"));
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        process.setProcessEnvironment(env);
        process.start(kProgram, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // True once the first instance listens for a second one, i.e. its window is up.
    bool WaitUntilListening(QProcess& first) const
    {
        // The server name is derived from the same lock path, so the probe reaches the first
        // instance's listener.
        const QString name = platform::InstanceAlert(LockPath()).ServerName();
        // There are at most 200 rounds of a 100 ms connect plus a 50 ms sleep, about 30 s in all.
        // The loop gives up early, returning false, once the process has exited.
        for (int i = 0; i < 200 && first.state() == QProcess::Running; ++i) {
            QLocalSocket probe;
            probe.connectToServer(name);
            if (probe.waitForConnected(100))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file reads as empty, so it compares equal to an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The settings file once the running program has stopped writing to it (opening its
    // first sheet stores the sheet's column widths).
    static QByteArray SettledFile(const QString& path)
    {
        QByteArray last = ReadFile(path);
        // The file is re-read every 50 ms, and any change resets the quiet time. For example, if
        // it changes on the first read and then stays the same for six reads, quiet reaches 300
        // and the call returns after about 350 ms. It never waits more than 5000 ms.
        for (int quiet = 0, waited = 0; quiet < 300 && waited < 5000; waited += 50) {
            QThread::msleep(50);
            const QByteArray now = ReadFile(path);
            quiet = now == last ? quiet + 50 : 0;
            last = now;
        }
        return last;
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(Startup, SecondInstanceAlertsTheFirstWritesNothingAndEnds)
{
    // A known key makes both checks possible: the first instance keeps it, and the second instance
    // must leave the file exactly as it was.
    const QByteArray seeded = "[Global]\nBBT=42\n";
    QFile settings(SettingsPath());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(seeded);
    settings.close();

    QProcess first;
    Start(first, kShippedData);
    ASSERT_TRUE(WaitUntilListening(first)) << first.readAllStandardError().toStdString();
    // The snapshot is taken only after the first instance stops writing; otherwise its own late
    // write would look like a write by the second instance.
    const QByteArray before = SettledFile(SettingsPath());
    EXPECT_TRUE(before.contains("BBT=42"));

    QProcess second;
    Start(second, kShippedData);
    // The second instance must end on its own within 10 s after alerting the first, without ever
    // showing a window.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(ReadFile(SettingsPath()), before);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The test checks nothing about the first instance's shutdown, so it is killed outright.
    first.kill();
    first.waitForFinished(5000);
}

TEST_F(Startup, ClosingTheWindowSavesTheSettings)
{
    QProcess program;
    Start(program, kShippedData);
    ASSERT_TRUE(WaitUntilListening(program)) << program.readAllStandardError().toStdString();
    program.terminate(); // closes the window as the user would
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    // No file was seeded, so every value here is one the program wrote while closing: its default
    // BBT, a window of at least 400 by 200, and language 0.
    QSettings saved(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("Global/BBT").toInt(), 753951);
    EXPECT_GE(saved.value("Window Position/Width").toInt(), 400);
    EXPECT_GE(saved.value("Window Position/Height").toInt(), 200);
    EXPECT_EQ(saved.value("Setup/Language").toInt(), 0);
}

TEST_F(Startup, MissingKeyShowsTheFatalErrorAndSavesNothing)
{
    // A copy of the shipped data whose main table lacks the title.
    const QString data = Path("data");
    // The iterator does not recurse, and only top-level regular files are copied. mkpath succeeds
    // even when the folder already exists.
    for (const auto& entry : std::filesystem::directory_iterator(kShippedData.toStdString())) {
        if (!entry.is_regular_file()) // the help pages play no part in starting
            continue;
        const QString to = data + "/" + QString::fromStdString(entry.path().filename().string());
        QDir().mkpath(data);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(entry.path().string()), to));
    }
    const QString table = data + "/KTR5520_ENG.OVL";
    QByteArray text = ReadFile(table);
    ASSERT_TRUE(text.contains("#GI_Sys_AppTitle\n"));
    // After the rename, the lookup of GI_Sys_AppTitle at start finds no entry.
    text.replace("#GI_Sys_AppTitle\n", "#GI_Sys_AppTitle_Renamed\n");
    // The copy may carry the shipped file's read-only mode, so owner write is granted before the
    // file is rewritten.
    QFile::setPermissions(table, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile out(table);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
    out.close();

    QProcess program;
    Start(program, data);
    // The program is not expected to listen; it must exit by itself with status 1 after the error.
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("GTEX Error !\nThe index 'GI_Sys_AppTitle' was not found."));
    // It failed before saving, so no settings file appears.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

namespace {

using testing_support::NotRegularFile;

class StartupBesideNoSettingsFile : public Startup, public testing::WithParamInterface<NotRegularFile> {};

} // namespace

// The window comes up with the defaults, the reason is on standard error, and the close
// writes nothing where the settings file should be.
TEST_P(StartupBesideNoSettingsFile, StartsWithTheDefaultsSaysWhyAndWritesNothingThere)
{
    const NotRegularFile& c = GetParam();
    // make places something other than a regular file at the settings path; a kind the system
    // cannot create here is skipped, not failed.
    if (!c.make(SettingsPath().toStdString()))
        GTEST_SKIP() << c.name << " cannot be made here";
    QProcess program;
    Start(program, kShippedData);
    ASSERT_TRUE(WaitUntilListening(program)) << c.name << ": " << program.readAllStandardError().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000)) << c.name;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(SettingsPath() + " is not used")) << errors.toStdString();
    // unchanged checks that the thing at the path is still as make left it.
    EXPECT_TRUE(c.unchanged(SettingsPath().toStdString())) << c.name;
}

// Each generated test is named after its kind.
INSTANTIATE_TEST_SUITE_P(Kinds, StartupBesideNoSettingsFile, testing::ValuesIn(testing_support::kNotRegularFiles),
                         [](const testing::TestParamInfo<NotRegularFile>& info) { return std::string(info.param.name); });
