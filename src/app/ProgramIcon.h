#pragma once

#include <QIcon>

// The program's own icon, from the resources of this library (registered on first use).
const QIcon &ProgramIcon();
