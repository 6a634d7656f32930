#include "tests/support/FatalCatcher.h"

#include "foundation/Fatal.h"

namespace testing_support {

FatalCatcher::FatalCatcher() : previous_(SetFatalSink(this)) {}
FatalCatcher::~FatalCatcher() { SetFatalSink(previous_); }
void FatalCatcher::OnFatal(const std::string& text) { throw FatalError(text); }

} // namespace testing_support
