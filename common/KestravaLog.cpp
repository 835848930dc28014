#include "KestravaLog.h"

Q_LOGGING_CATEGORY(lcKestrava, "kestrava")
