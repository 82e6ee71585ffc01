#pragma once
// The window's handlers use the guards every layer shares.

#include "app/HataKorumasi.h"
