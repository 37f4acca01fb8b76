// A stand-in reaching up into the program and across into platform/qt.
#include "../../app/AppDelegate.h"
#import "app/Product.h"
#include "platform/Services.h"
#include "platform/qt/StandinSession.h"
