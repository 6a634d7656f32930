/*
 * Builds the file box texts from the currently installed text table, so expectations follow its
 * wording.
 */
#include "tests/support/FileBoxTexts.h"

#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"

namespace testing_support {

std::string FileBoxText(const std::string& key, const std::string& detail)
{
    cmcGTex& texts = GTexService::Current();
    const std::string text = texts.GetText("GI_Mess_FileErr_Headline") + "\n\n" + texts.GetText(key);
    // An empty detail adds no trailing blank line.
    return detail.empty() ? text : text + "\n\n" + detail;
}

std::string SystemReasonText(std::errc error)
{
    // The reason template takes the standard library's message for the error.
    return SafeFormat(GTexService::Current().GetText("GI_Mess_FileErr_Reason"), {std::make_error_code(error).message()});
}

} // namespace testing_support
