// The protection of a secret for the current user through DPAPI, run under Wine: only the data
// that was protected comes back, and a changed blob is refused.

#include <platform/data_protection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

platform::Bytes bytes_of(const std::string &text)
{
    return platform::Bytes(text.begin(), text.end());
}

bool contains(const platform::Bytes &haystack, const platform::Bytes &needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

class DataProtectionRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(DataProtectionRoundTrip, GivesBackWhatWasProtected)
{
    const platform::Bytes plain = bytes_of(GetParam());
    const platform::Bytes sealed = platform::protect_for_user(plain, {});
    EXPECT_FALSE(plain.size() >= 4 && contains(sealed, plain));
    EXPECT_EQ(platform::unprotect_for_user(sealed, {}), plain);
}

// No empty secret: Wine's DPAPI refuses empty data, and the program never protects one (a sign-in
// needs a password).
INSTANTIATE_TEST_SUITE_P(Secrets, DataProtectionRoundTrip,
                         ::testing::Values(std::string("correct horse battery staple"),
                                           std::string("p\xc3\xa4ss\xc3\xb8rd \xf0\x9f\x94\x91"),
                                           std::string(3000, 'x')));

TEST(DataProtection, ChangedBlobIsRefused)
{
    platform::Bytes sealed = platform::protect_for_user(bytes_of("secret"), {});
    sealed[sealed.size() / 2] ^= 0x40;
    EXPECT_THROW(platform::unprotect_for_user(sealed, {}), platform::ProtectionError);
}

TEST(DataProtection, DataThatWasNeverProtectedIsRefused)
{
    EXPECT_THROW(platform::unprotect_for_user(bytes_of("not a protected blob"), {}), platform::ProtectionError);
    EXPECT_THROW(platform::unprotect_for_user(platform::Bytes(), {}), platform::ProtectionError);
}

} // namespace
