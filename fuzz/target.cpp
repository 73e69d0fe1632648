// One libFuzzer target; ODEX_FUZZ_TARGET names its entry function (see entries.h).
#include "entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::Entry entry = fuzz::entryNamed(ODEX_FUZZ_TARGET);
    entry(data, size);
    return 0;
}
