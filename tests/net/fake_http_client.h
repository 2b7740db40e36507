#pragma once

#include "platform/services/recording_http_client.h"

namespace casino::test {

// The tests' name for the headless platform's HTTP client.
using FakeHttpClient = RecordingHttpClient;

} // namespace casino::test
