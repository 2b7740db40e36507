// Pay table files and cache files come from outside the program: whatever their bytes, reading
// them must give a table, an evaluator or a refusal, never a crash or a huge allocation.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "poker/analysis/hold_evaluator.h"
#include "poker/analysis/pay_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)casino::analysis::ParsePayTableJson(text);
    // The cache's binary form is read where it lies, so it is copied to memory aligned as a
    // mapped file is.
    std::vector<std::uint64_t> aligned((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    if (size > 0) {
        std::memcpy(aligned.data(), data, size);
    }
    (void)casino::analysis::HoldEvaluator::Read(std::as_bytes(std::span<const std::uint64_t>(aligned)).first(size),
                                                nullptr);
    return 0;
}
