#pragma once

// The memory key-value store moved beside the key-value store interface, where the
// headless platform takes it from; this include keeps working for code written before.
#include "platform/memory_key_value_store.h"
