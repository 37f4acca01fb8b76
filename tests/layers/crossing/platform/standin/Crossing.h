// A stand-in reaching up into the program and across into platform/qt.
// The order of these lines is what the check reports.
// clang-format off
#include "platform/Platform.h"
#import "app/Product.h"
#include "platform/qt/StandinSession.h"
#include "../../app/AppDelegate.h"
