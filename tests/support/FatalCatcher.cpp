#include "tests/support/FatalCatcher.h"

#include "foundation/Fatal.h"

namespace testing_support {

void FatalCatcher::OnFatal(const std::string& text) { throw FatalError(text); }

} // namespace testing_support
