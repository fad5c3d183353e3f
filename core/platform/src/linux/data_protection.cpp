// User data protection without a system service: AES-256-GCM under a random key kept in a file
// that only its owner can read. Protected data is one form byte, the 12-byte nonce, the
// ciphertext and the 16-byte tag; the form byte is authenticated with the rest.

#include <platform/data_protection.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t KEY_SIZE = 32;
constexpr std::size_t NONCE_SIZE = 12;
constexpr std::size_t TAG_SIZE = 16;
constexpr std::uint8_t FORM = 1;
constexpr std::size_t OVERHEAD = 1 + NONCE_SIZE + TAG_SIZE;

// Key bytes, wiped when they go.
struct Key {
    Key() = default;
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    std::array<std::uint8_t, KEY_SIZE> bytes{};
};

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void fail_with_errno(const std::string &what)
{
    throw ProtectionError(what + ": " + std::strerror(errno));
}

enum class KeyState { Read, Missing, Damaged };

KeyState read_key(const std::filesystem::path &file, Key &key)
{
    // Without O_NONBLOCK, opening a FIFO put in the key's place would wait for a writer for good.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return KeyState::Missing;
        fail_with_errno("the key file " + file.string() + " cannot be opened");
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail_with_errno("the key file " + file.string() + " cannot be examined");
    if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(KEY_SIZE))
        return KeyState::Damaged;
    std::size_t done = 0;
    while (done < KEY_SIZE) {
        const ssize_t got = ::read(fd.get(), key.bytes.data() + done, KEY_SIZE - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail_with_errno("the key file " + file.string() + " cannot be read");
        if (got == 0)
            return KeyState::Damaged;
        done += static_cast<std::size_t>(got);
    }
    return KeyState::Read;
}

void write_all(int fd, const std::uint8_t *data, std::size_t size, const std::string &file)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail_with_errno("the key file " + file + " cannot be written");
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

// Makes a new random key and puts it in place whole, readable by its owner only: beside a missing
// key with link() (so a key another process made meanwhile is kept), over a damaged one with
// rename(). False when another process's key won the race.
bool write_new_key(const std::filesystem::path &file, Key &key, bool replace)
{
    if (RAND_bytes(key.bytes.data(), static_cast<int>(KEY_SIZE)) != 1)
        throw ProtectionError("no random bytes for a new key");
    std::string temporary = file.string() + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC)); // mode 0600
    if (fd.get() < 0)
        fail_with_errno("the key file " + file.string() + " cannot be created");
    try {
        write_all(fd.get(), key.bytes.data(), KEY_SIZE, file.string());
        if (::fsync(fd.get()) != 0)
            fail_with_errno("the key file " + file.string() + " cannot be written");
        if (replace) {
            if (::rename(temporary.c_str(), file.c_str()) != 0)
                fail_with_errno("the key file " + file.string() + " cannot be replaced");
            return true;
        }
        if (::link(temporary.c_str(), file.c_str()) != 0) {
            if (errno != EEXIST)
                fail_with_errno("the key file " + file.string() + " cannot be created");
            ::unlink(temporary.c_str());
            return false;
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    ::unlink(temporary.c_str());
    return true;
}

// The key, made first when it is missing or damaged.
void key_for_protecting(const std::filesystem::path &file, Key &key)
{
    switch (read_key(file, key)) {
    case KeyState::Read: return;
    case KeyState::Damaged: write_new_key(file, key, true); return;
    case KeyState::Missing:
        if (!write_new_key(file, key, false) && read_key(file, key) != KeyState::Read)
            throw ProtectionError("the key file " + file.string() + " is damaged");
        return;
    }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext new_context()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw ProtectionError("no cipher context");
    return context;
}

int length_of(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX) - OVERHEAD)
        throw ProtectionError("the data is too long to protect");
    return static_cast<int>(size);
}

} // namespace

Bytes protect_for_user(std::span<const std::uint8_t> plain, const std::filesystem::path &key_file)
{
    const int plain_length = length_of(plain.size());
    Key key;
    key_for_protecting(key_file, key);

    Bytes out(OVERHEAD + plain.size());
    out[0] = FORM;
    std::uint8_t *nonce = out.data() + 1;
    std::uint8_t *cipher = nonce + NONCE_SIZE;
    std::uint8_t *tag = cipher + plain.size();
    if (RAND_bytes(nonce, static_cast<int>(NONCE_SIZE)) != 1)
        throw ProtectionError("no random bytes for a nonce");

    const CipherContext context = new_context();
    int written = 0;
    bool ok = EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) == 1
        && EVP_EncryptUpdate(context.get(), nullptr, &written, out.data(), 1) == 1;
    if (ok && plain_length > 0)
        ok = EVP_EncryptUpdate(context.get(), cipher, &written, plain.data(), plain_length) == 1;
    ok = ok && EVP_EncryptFinal_ex(context.get(), cipher + plain.size(), &written) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TAG_SIZE), tag) == 1;
    if (!ok)
        throw ProtectionError("the data cannot be encrypted");
    return out;
}

Bytes unprotect_for_user(std::span<const std::uint8_t> protected_data, const std::filesystem::path &key_file)
{
    if (protected_data.size() < OVERHEAD || protected_data[0] != FORM)
        throw ProtectionError("the data is not protected data of this program");
    const int cipher_length = length_of(protected_data.size() - OVERHEAD);
    Key key;
    if (read_key(key_file, key) != KeyState::Read)
        throw ProtectionError("the key file " + key_file.string() + " is missing or damaged");

    const std::uint8_t *nonce = protected_data.data() + 1;
    const std::uint8_t *cipher = nonce + NONCE_SIZE;
    Bytes tag(cipher + cipher_length, cipher + cipher_length + TAG_SIZE);
    Bytes plain(static_cast<std::size_t>(cipher_length) + 1); // never empty, so data() is valid
    const CipherContext context = new_context();
    int written = 0;
    bool ok = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) == 1
        && EVP_DecryptUpdate(context.get(), nullptr, &written, protected_data.data(), 1) == 1;
    if (ok && cipher_length > 0)
        ok = EVP_DecryptUpdate(context.get(), plain.data(), &written, cipher, cipher_length) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TAG_SIZE), tag.data()) == 1
        && EVP_DecryptFinal_ex(context.get(), plain.data() + cipher_length, &written) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        throw ProtectionError("the protected data was changed or belongs to another key");
    }
    plain.resize(static_cast<std::size_t>(cipher_length));
    return plain;
}

} // namespace platform
