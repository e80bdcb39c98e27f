// GetMD5 is found by name in the program's dynamic symbol table, as an outside caller finds it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(GetMD5ExportTest, isFoundByNameInTheProgramsDynamicSymbolTable)
{
    // This program never names GetMD5 in its code: only the link keeps it.
    using GetMD5Function = const unsigned char* (*)(const char*, int);
    void* symbol = dlsym(RTLD_DEFAULT, "GetMD5");
    ASSERT_NE(symbol, nullptr) << dlerror();
    const unsigned char* digest = reinterpret_cast<GetMD5Function>(symbol)("abc", 3);
    ASSERT_NE(digest, nullptr);
    std::string hex;
    for (int i = 0; i < 16; ++i)
    {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    EXPECT_EQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}
