#pragma once
#include <string>
#include <system_error>

namespace testing_support {

// The file error box's text as the installed text table words it: the headline, the
// message of `key`, and `detail` after a blank line when there is one.
std::string FileBoxText(const std::string& key, const std::string& detail = {});

// The system's reason for `error` as the box words it.
std::string SystemReasonText(std::errc error);

} // namespace testing_support
