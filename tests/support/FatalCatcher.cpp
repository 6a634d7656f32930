/*
 * Turns a fatal report into a thrown FatalError carrying its text and caption.
 */
#include "tests/support/FatalCatcher.h"

#include "foundation/Fatal.h"

namespace testing_support {

void FatalCatcher::OnFatal(const std::string& text, const std::string& caption) { throw FatalError(text, caption); }

} // namespace testing_support
