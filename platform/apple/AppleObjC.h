#pragma once

// Our own declarations of the Objective-C classes and selectors that platform/macos calls, from
// Apple's Foundation, AppKit and Service Management reference pages (the class pages named
// beside each). Only what we call is here; see AppleDecls.h for why they exist.

#include "platform/apple/AppleDecls.h"

typedef signed char BOOL;
typedef long NSInteger;
typedef unsigned long NSUInteger;
typedef int pid_t;
typedef CGPoint NSPoint;
typedef CGRect NSRect;
#define YES ((BOOL)1)
#define NO ((BOOL)0)
#define nil nullptr

@class NSString, NSError, NSURL, NSView, NSNotification, NSOperationQueue, NSTouch;

// "NSObject"
__attribute__((objc_root_class))
@interface NSObject
+ (instancetype)alloc;
+ (instancetype)new;
+ (Class)class;
- (instancetype)init;
- (BOOL)isKindOfClass:(Class)aClass;
@end

// "NSString"
@interface NSString : NSObject
+ (instancetype)stringWithUTF8String:(const char*)nullTerminatedCString;
@property(readonly) const char* UTF8String;
@end

// "NSNumber"
@interface NSNumber : NSObject
+ (NSNumber*)numberWithBool:(BOOL)value;
+ (NSNumber*)numberWithLongLong:(long long)value;
+ (NSNumber*)numberWithDouble:(double)value;
@end

// "NSArray", "NSSet", "NSMutableDictionary"
@interface NSArray<__covariant ObjectType> : NSObject
@property(readonly) NSUInteger count;
- (ObjectType)objectAtIndex:(NSUInteger)index;
@end
@interface NSSet<__covariant ObjectType> : NSObject
@property(readonly) NSUInteger count;
@end
@interface NSDictionary<__covariant KeyType, __covariant ObjectType> : NSObject
@end
@interface NSMutableDictionary<KeyType, ObjectType> : NSDictionary <KeyType, ObjectType>
+ (instancetype)dictionary;
- (void)setObject:(ObjectType)anObject forKey:(KeyType)aKey;
@end

// "NSError"
@interface NSError : NSObject
@property(readonly, copy) NSString* localizedDescription;
@end

// "NSURL"
@interface NSURL : NSObject
+ (NSURL*)fileURLWithPath:(NSString*)path;
+ (instancetype)URLWithString:(NSString*)URLString;
@property(readonly, copy) NSString* path;
@end

// "NSNotificationCenter", "NSOperationQueue"
@interface NSNotificationCenter : NSObject
- (id)addObserverForName:(NSString*)name
                  object:(id)obj
                   queue:(NSOperationQueue*)queue
              usingBlock:(void (^)(NSNotification* notification))block;
- (void)removeObserver:(id)observer;
@end
@interface NSOperationQueue : NSObject
@property(class, readonly, strong) NSOperationQueue* mainQueue;
@end

// "NSUserDefaults"
@interface NSUserDefaults : NSObject
@property(class, readonly, strong) NSUserDefaults* standardUserDefaults;
- (instancetype)initWithSuiteName:(NSString*)suitename;
- (void)registerDefaults:(NSDictionary<NSString*, id>*)registrationDictionary;
- (id)objectForKey:(NSString*)defaultName;
- (void)setBool:(BOOL)value forKey:(NSString*)defaultName;
- (void)removePersistentDomainForName:(NSString*)domainName;
@end

// "NSFileManager"
@interface NSFileManager : NSObject
@property(class, readonly, strong) NSFileManager* defaultManager;
- (BOOL)isWritableFileAtPath:(NSString*)path;
- (BOOL)createDirectoryAtPath:(NSString*)path
    withIntermediateDirectories:(BOOL)createIntermediates
                     attributes:(NSDictionary<NSString*, id>*)attributes
                          error:(NSError**)error;
- (BOOL)trashItemAtURL:(NSURL*)url resultingItemURL:(NSURL**)outResultingURL error:(NSError**)error;
- (BOOL)copyItemAtURL:(NSURL*)srcURL toURL:(NSURL*)dstURL error:(NSError**)error;
@end
// "NSHomeDirectory()"
extern "C" NSString* NSHomeDirectory(void);

// "NSBundle", "NSProcessInfo"
@interface NSBundle : NSObject
@property(class, readonly, strong) NSBundle* mainBundle;
@property(readonly, copy) NSString* bundlePath;
@property(readonly, copy) NSString* bundleIdentifier;
- (id)objectForInfoDictionaryKey:(NSString*)key;
@end
@interface NSProcessInfo : NSObject
@property(class, readonly, strong) NSProcessInfo* processInfo;
@property(readonly) double systemUptime;
@property(readonly) int processIdentifier;
@end

// "NSWorkspace", "NSRunningApplication"
@interface NSRunningApplication : NSObject
+ (instancetype)runningApplicationWithProcessIdentifier:(pid_t)pid;
@property(readonly) pid_t processIdentifier;
@property(readonly, copy) NSString* bundleIdentifier;
@property(readonly, copy) NSString* localizedName;
@property(readonly, copy) NSURL* bundleURL;
- (BOOL)terminate;
@end
@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace;
@property(readonly, copy) NSArray<NSRunningApplication*>* runningApplications;
@property(readonly, strong) NSNotificationCenter* notificationCenter;
- (BOOL)openURL:(NSURL*)url;
@end
extern "C" NSString* const NSWorkspaceDidLaunchApplicationNotification;
extern "C" NSString* const NSWorkspaceDidTerminateApplicationNotification;

// "NSEvent", "NSTouch.Phase", "NSScreen"
typedef NSUInteger NSTouchPhase;
enum : NSTouchPhase {
    NSTouchPhaseBegan = 1U << 0,
    NSTouchPhaseMoved = 1U << 1,
    NSTouchPhaseStationary = 1U << 2,
    NSTouchPhaseEnded = 1U << 3,
    NSTouchPhaseCancelled = 1U << 4,
    NSTouchPhaseTouching = NSTouchPhaseBegan | NSTouchPhaseMoved | NSTouchPhaseStationary
};
enum NSEventType : NSUInteger { NSEventTypeGesture = 29 };
// "NSEvent.EventTypeMask"
enum : unsigned long long { NSEventMaskGesture = 1ULL << NSEventTypeGesture };
@interface NSEvent : NSObject
@property(readonly) NSEventType type;
+ (NSEvent*)eventWithCGEvent:(CGEventRef)cgEvent;
- (NSSet<NSTouch*>*)touchesMatchingPhase:(NSTouchPhase)phase inView:(NSView*)view;
@property(class, readonly) NSPoint mouseLocation;
@end
@interface NSScreen : NSObject
@property(class, readonly, copy) NSArray<NSScreen*>* screens;
@property(class, readonly, strong) NSScreen* mainScreen;
@property(readonly) NSRect frame;
@property(readonly) NSRect visibleFrame;
@end

// "SMAppService", "SMAppService.Status"
typedef NSInteger SMAppServiceStatus;
@interface SMAppService : NSObject
@property(class, readonly) SMAppService* mainAppService;
@property(readonly) SMAppServiceStatus status;
- (BOOL)registerAndReturnError:(NSError**)error;
- (BOOL)unregisterAndReturnError:(NSError**)error;
@end
