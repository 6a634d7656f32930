#pragma once
#include "foundation/Fatal.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace testing_support {

// Thrown in place of ending the process.
struct FatalError : std::runtime_error {
    FatalError(const std::string& text, std::string boxCaption) : std::runtime_error(text), caption(std::move(boxCaption)) {}
    std::string caption; // empty: the executable's file name
};

// Installs a sink that throws FatalError for the scope's life.
class FatalCatcher final : public platform::FatalSink {
public:
    FatalCatcher() = default;
    FatalCatcher(const FatalCatcher&) = delete;
    FatalCatcher& operator=(const FatalCatcher&) = delete;
    void OnFatal(const std::string& text, const std::string& caption) override;

private:
    FatalSinkService::Scoped installed_{*this};
};

} // namespace testing_support

// Expects `statement` to end in a fatal error whose text contains `fragment`.
#define EXPECT_FATAL(statement, fragment)                                                  \
    do {                                                                                   \
        testing_support::FatalCatcher fatalCatcher_;                                       \
        try {                                                                              \
            statement;                                                                     \
            ADD_FAILURE() << "expected a fatal error from: " #statement;                   \
        } catch (const testing_support::FatalError& e) {                                   \
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what(); \
        }                                                                                  \
    } while (0)
