#pragma once

// The few Cocoa names the code uses that GNUstep's Foundation and AppKit do not have, declared
// as Apple's reference pages give them, for the check's GNUstep pass only (see SystemObjC.h).
// Everything else the Objective-C++ sources call is GNUstep's own declaration.

@class NSTouch;

// Apple's nil is a null pointer constant in C++, so it converts to any pointer (an NSURL**, say);
// GNUstep's is an id.
#undef nil
#define nil nullptr

// "NSTouch.Phase"
typedef NSUInteger NSTouchPhase;
enum : NSTouchPhase {
    NSTouchPhaseBegan = 1U << 0,
    NSTouchPhaseMoved = 1U << 1,
    NSTouchPhaseStationary = 1U << 2,
    NSTouchPhaseEnded = 1U << 3,
    NSTouchPhaseCancelled = 1U << 4,
    NSTouchPhaseTouching = NSTouchPhaseBegan | NSTouchPhaseMoved | NSTouchPhaseStationary
};

// "NSEvent.EventType.gesture", "NSEvent.EventTypeMask", "init(cgEvent:)",
// "touches(matching:in:)"
enum : NSEventType { NSEventTypeGesture = 29 };
enum : unsigned long long { NSEventMaskGesture = 1ULL << NSEventTypeGesture };
@interface NSEvent (AppleOnly)
+ (NSEvent*)eventWithCGEvent:(CGEventRef)cgEvent;
- (NSSet<NSTouch*>*)touchesMatchingPhase:(NSTouchPhase)phase inView:(NSView*)view;
@end

// "UserDefaults.init(suiteName:)"
@interface NSUserDefaults (AppleOnly)
- (instancetype)initWithSuiteName:(NSString*)suitename;
@end

// "NSApplication.activate()", new in macOS 14
@interface NSApplication (AppleOnly)
- (void)activate;
@end

// "FileManager.trashItem(at:resultingItemURL:)"
@interface NSFileManager (AppleOnly)
- (BOOL)trashItemAtURL:(NSURL*)url resultingItemURL:(NSURL**)outResultingURL error:(NSError**)error;
@end

#include "platform/apple/AppleServiceManagement.h"
