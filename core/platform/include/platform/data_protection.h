#pragma once
// Protects a small secret (the signed-in user's password) so that only the same user account on
// the same computer can read it back: the system's data protection (DPAPI) on Windows, AES-256-GCM
// under a random per-user key file elsewhere. Failures throw ProtectionError.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

class ProtectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// key_file names the per-user key on systems without a data protection service: protecting makes
// it (readable by its owner only) when it is missing or damaged; Windows ignores it. Give it no
// empty data: Windows' service may refuse it.
Bytes protect_for_user(std::span<const std::uint8_t> plain, const std::filesystem::path &key_file);

// The bytes that protect_for_user was given. Throws when the data was changed, was protected by
// another user or computer, or the key is missing; never creates a key.
Bytes unprotect_for_user(std::span<const std::uint8_t> protected_data, const std::filesystem::path &key_file);

} // namespace platform
