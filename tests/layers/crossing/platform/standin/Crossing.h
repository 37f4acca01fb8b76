// A stand-in reaching up into the program and across into platform/qt.
#include "platform/Services.h"
#import "app/Product.h"
#include "platform/qt/StandinSession.h"
#include "../../app/AppDelegate.h"
