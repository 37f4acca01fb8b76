#pragma once

// The system's Objective-C classes, chosen as in System.h. The check's second pass
// (FLIPWRIGHT_GNUSTEP) takes GNUstep's Foundation and AppKit, an independent copy of Cocoa's
// names, with our declarations of the C interfaces and of what GNUstep lacks.
#if defined(FLIPWRIGHT_GNUSTEP)
#import <AppKit/AppKit.h>
#import <Foundation/Foundation.h>
#include "platform/apple/AppleDecls.h"
#include "platform/apple/GNUstepGaps.h"
#elif defined(FLIPWRIGHT_OWN_DECLARATIONS)
#include "platform/apple/AppleObjC.h"
#else
#import <AppKit/AppKit.h>
#import <Foundation/Foundation.h>
#import <ServiceManagement/ServiceManagement.h>
#endif
