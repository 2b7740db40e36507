// Pay table files and cache files come from outside the program: whatever their bytes, reading
// them must give a table, an evaluator or a refusal, never a crash or a huge allocation.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "poker/analysis/hold_evaluator.h"
#include "poker/analysis/pay_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)casino::analysis::ParsePayTableJson(text);
    std::istringstream stream{std::string(text)};
    (void)casino::analysis::HoldEvaluator::Read(stream);
    return 0;
}
