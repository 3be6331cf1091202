#pragma once

// A bare X server names no icon theme ("hicolor", which holds almost nothing): Adwaita stands in
// as the fallback, so that message boxes and the toolbar show real pictures. Any theme named by
// the desktop is kept. Safe to call again; the earliest call is best, before any icon is shown.
void UseFallbackIconTheme();
