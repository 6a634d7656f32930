#pragma once
// The names the clone tests run the simulated radio with, for a test file to take in one
// line (`using namespace clone_test_names;`) instead of a dozen using-declarations.
#include "tests/support/CloneHarness.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioHarness.h"

namespace clone_test_names {

using testing_support::CloneHarness;
using testing_support::RowRun;
using testing_support::RowRunName;
using testing_support::RowRuns;
using testing_support::SimRadio;
using testing_support::SimRadioConfig;
using testing_support::SimRadioFault;
using testing_support::TransportName;
using testing_support::TransportOf;
using On = SimRadioFault::On;
using Do = SimRadioFault::Do;
using Transport = SimRadio::Transport;

} // namespace clone_test_names
