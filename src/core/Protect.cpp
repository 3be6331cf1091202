/*
 * Seals a password into printable text and opens it again with a key held in a file of the user's
 * data folder. Both ways go through LoadKey, but only Protect lets it create a missing key. The
 * sealed bytes are the magic, a random nonce and the ciphertext with its authentication tag, in
 * that order, and Unprotect relies on the same layout. Failures leave as AppErrors tagged by
 * passOn.
 */
#include "core/Protect.h"

#include "core/Errors.h"
#include "core/Folders.h"

#include <QByteArray>
#include <QFile>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace protect {

namespace {

constexpr char kMagic[] = "JDK1";
// Leaves out the closing NUL of the literal, so the magic takes four bytes.
constexpr qsizetype kMagicSize = sizeof kMagic - 1;
constexpr qsizetype kHeaderSize = kMagicSize + crypto_secretbox_NONCEBYTES;

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory however the caller leaves.
struct KeyBuffer
{
    Key key {};
    KeyBuffer() = default;
    KeyBuffer(const KeyBuffer &) = delete;
    KeyBuffer &operator=(const KeyBuffer &) = delete;
    ~KeyBuffer() { sodium_memzero(key.data(), key.size()); }
};

bool SodiumReady()
{
    // libsodium must be initialised before its other functions are used; the static runs this once
    // and remembers the result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString KeyFilePath()
{
    return folders::DataFolder() + QStringLiteral("/secret.key");
}

bool ReadKey(const QString &path, Key &key)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t count = ::read(fd, key.data(), key.size());
    // Trying for one more byte detects a file that is too long; a short file already fails on
    // count. Either way the key is refused.
    unsigned char extra = 0;
    const bool whole = count == static_cast<ssize_t>(key.size()) && ::read(fd, &extra, 1) == 0;
    ::close(fd);
    return whole;
}

// The key is written to a private temporary file and linked into place, so another copy of the
// program starting at the same moment reads either no key or the whole key.
void CreateKey(const QString &path)
{
    // The temporary file lies beside the final one because a hard link cannot cross file systems.
    // mkstemp fills in the X's and opens the file for its owner alone.
    QByteArray pattern = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return;
    KeyBuffer fresh;
    randombytes_buf(fresh.key.data(), fresh.key.size());
    const bool written
        = ::write(fd, fresh.key.data(), fresh.key.size()) == static_cast<ssize_t>(fresh.key.size())
        && ::fsync(fd) == 0;
    ::close(fd);
    // link fails when the name already exists, so a key that another copy put there first is never
    // overwritten. No result is reported; LoadKey finds out by reading the file again.
    if (written)
        ::link(pattern.constData(), QFile::encodeName(path).constData());
    ::unlink(pattern.constData());
}

AppError KeyUnreadable()
{
    return AppError::fromProgram(
        QStringLiteral("Ključa za zaščito gesla ni mogoče brati: ") + KeyFilePath());
}

// On false the key may hold part of a failed read, so the caller must not use it.
bool LoadKey(Key &key, bool createWhenMissing)
{
    if (!SodiumReady())
        return false;
    const QString path = KeyFilePath();
    if (ReadKey(path, key))
        return true;
    // A key file that exists but cannot be read is left alone: it may still open older values.
    if (!createWhenMissing || QFile::exists(path))
        return false;
    CreateKey(path);
    // Reads back what lies on disk, which may be the key of another copy that was faster, so both
    // end up with the same one.
    return ReadKey(path, key);
}

} // namespace

QString Protect(const QString &plain)
{
    return passOn("protect:Protect", [&] {
        if (plain.isEmpty())
            return QString();
        KeyBuffer buffer;
        if (!LoadKey(buffer.key, true))
            throw KeyUnreadable();
        QByteArray message = plain.toUtf8();
        // For "abc" this is 4 + 24 bytes of header, 16 of tag and 3 of text: 47 bytes, or 64
        // characters of Base64.
        QByteArray sealed(kHeaderSize + crypto_secretbox_MACBYTES + message.size(), '\0');
        auto *bytes = reinterpret_cast<unsigned char *>(sealed.data());
        std::memcpy(bytes, kMagic, kMagicSize);
        // Each call draws a new nonce, as one must not be used twice under the same key; the same
        // password therefore gives a different text each time.
        randombytes_buf(bytes + kMagicSize, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(bytes + kHeaderSize,
            reinterpret_cast<const unsigned char *>(message.constData()),
            static_cast<unsigned long long>(message.size()), bytes + kMagicSize, buffer.key.data());
        sodium_memzero(message.data(), static_cast<size_t>(message.size()));
        return QString::fromLatin1(sealed.toBase64());
    });
}

QString Unprotect(const QString &stored)
{
    // Strict decoding matters: by default Qt skips invalid characters, and a clear password with
    // punctuation might then decode to something.
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &sealed = decoded.decoded;
    // The size test also keeps the subtraction for the message size below from going negative.
    if (!decoded || sealed.size() < kHeaderSize + crypto_secretbox_MACBYTES
        || !sealed.startsWith(QByteArrayView(kMagic, kMagicSize)))
        return stored;
    return passOn("protect:Unprotect", [&] {
        KeyBuffer buffer;
        // No key is created here, since a new one could not open a value sealed earlier.
        if (!LoadKey(buffer.key, false))
            throw KeyUnreadable();
        const auto *bytes = reinterpret_cast<const unsigned char *>(sealed.constData());
        const qsizetype cipherSize = sealed.size() - kHeaderSize;
        QByteArray message(cipherSize - crypto_secretbox_MACBYTES, '\0');
        // The tag is checked as part of opening, so a wrong key or altered ciphertext ends in the
        // error instead of garbled text.
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                bytes + kHeaderSize, static_cast<unsigned long long>(cipherSize),
                bytes + kMagicSize, buffer.key.data())
            != 0)
            throw AppError::fromProgram(
                QStringLiteral("Shranjenega gesla ni mogoče odkleniti s ključem ") + KeyFilePath());
        const QString plain = QString::fromUtf8(message);
        sodium_memzero(message.data(), static_cast<size_t>(message.size()));
        return plain;
    });
}

} // namespace protect
