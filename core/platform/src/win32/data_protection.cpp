// User data protection on Windows: DPAPI for the current user account, never asking the user.

#include <platform/data_protection.h>

#include <windows.h>

#include <dpapi.h>

#include <climits>
#include <string>

namespace platform {
namespace {

const wchar_t DESCRIPTION[] = L"Zub Snippets";

DATA_BLOB blob_of(std::span<const std::uint8_t> data)
{
    if (data.size() > ULONG_MAX)
        throw ProtectionError("the data is too long to protect");
    return DATA_BLOB{static_cast<DWORD>(data.size()), const_cast<BYTE *>(data.data())};
}

// Copies what DPAPI returned and frees its buffer, wiped first since it may hold the secret.
Bytes take(DATA_BLOB &out)
{
    Bytes bytes(out.pbData, out.pbData + out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return bytes;
}

[[noreturn]] void fail(const char *call)
{
    throw ProtectionError(std::string(call) + " failed with error " + std::to_string(GetLastError()));
}

} // namespace

Bytes protect_for_user(std::span<const std::uint8_t> plain, const std::filesystem::path &)
{
    DATA_BLOB in = blob_of(plain);
    DATA_BLOB out{};
    if (!CryptProtectData(&in, DESCRIPTION, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        fail("CryptProtectData");
    return take(out);
}

Bytes unprotect_for_user(std::span<const std::uint8_t> protected_data, const std::filesystem::path &)
{
    DATA_BLOB in = blob_of(protected_data);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        fail("CryptUnprotectData");
    return take(out);
}

} // namespace platform
