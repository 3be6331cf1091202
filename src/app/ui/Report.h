#pragma once

#include <QString>

// Event handlers wrap their body in report("frmMain:Form_Load", [&] { ... }): an error that
// reaches it is logged as "tag->source->description" and the fixed message is shown. The guards
// inside the body have restored their pointers by then. Returns false when the body failed.
bool reportCurrentException(const char *tag);

inline constexpr char kFixedMessage[] = "Prišlo je do nepričakovane napake.\r\n\r\n"
                                        "Opis napake v datoteki errors.log sporočite avtorju.";

template <typename Body> bool report(const char *tag, Body &&body)
{
    try {
        body();
        return true;
    } catch (...) {
        return reportCurrentException(tag);
    }
}
