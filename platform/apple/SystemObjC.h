#pragma once

// The system's Objective-C classes, chosen as in System.h.
#if defined(FLIPWRIGHT_OWN_DECLARATIONS)
#include "platform/apple/AppleObjC.h"
#else
#import <AppKit/AppKit.h>
#import <Foundation/Foundation.h>
#import <ServiceManagement/ServiceManagement.h>
#endif
