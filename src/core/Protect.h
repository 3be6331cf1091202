#pragma once

#include <QString>

// Stands in for the Windows data-protection facility for the stored password: secretbox under
// a per-user key in $XDG_DATA_HOME/jedilko/secret.key (0600, made on first use).
namespace protect {

// Base64 of a fixed magic, the nonce and the ciphertext. Empty text stays empty.
QString Protect(const QString &plain);

// The clear text of a value made by Protect; anything else (a password stored in the clear by
// an earlier installation) comes back unchanged. A value made by Protect that the key cannot
// open (key file lost or replaced, value altered) raises an error: it is never a password.
QString Unprotect(const QString &stored);

} // namespace protect
