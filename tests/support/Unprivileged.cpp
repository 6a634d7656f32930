#include "tests/support/Unprivileged.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace testing_support {

namespace {
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
} // namespace

AsOrdinaryUser::AsOrdinaryUser() : wasRoot_(::geteuid() == 0)
{
    if (wasRoot_)
        active_ = ::setegid(kNoGroup) == 0 && ::seteuid(kNobody) == 0;
}

AsOrdinaryUser::~AsOrdinaryUser()
{
    if (!wasRoot_)
        return;
    // Root's rights come back whatever the test did; a failure here would leave every
    // later test unprivileged, so it ends the run.
    if (::seteuid(0) != 0 || ::setegid(0) != 0)
        std::abort();
}

void OpenFolderToAll(const std::filesystem::path& folder)
{
    std::filesystem::permissions(folder, std::filesystem::perms::all);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN))
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    previous_ = limit.rlim_cur;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = previous_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal_);
}

} // namespace testing_support
