// The sound layer: the small interface the audio manager drives (a system, its sounds, channels and
// channel groups), with the layer's result codes and the factory that makes the system.
#pragma once

#include "Common/Types.h"

namespace SoundLayer
{
// The interface version this layer reports; the manager refuses anything older than 0x40402.
constexpr RHXu32 kInterfaceVersion = 0x40402;

// Result codes. 0 is success; the layer's failures use 1 to 68 (the manager adds its own from 69).
enum Result : RHXi32
{
    Ok = 0,
    ErrInvalidParam = 1,     // a null or out-of-range argument, a non-finite vector
    ErrUninitialized = 2,    // the system is not initialised
    ErrInitialized = 3,      // the system is initialised already (the call belongs before Init)
    ErrOutputInit = 4,       // the output device could not be started
    ErrMemory = 5,           // out of memory
    ErrFormat = 6,           // the sound data could not be decoded
    ErrFileEmpty = 7,        // the sound data hold no samples
    ErrChannelAlloc = 8,     // every channel is in use
    ErrUnsupported = 9,      // the data's layout is not one the layer plays
    ErrNeedsSoftware = 10,   // a hardware voice was asked for and none is left
    ErrDecode = 11,          // reading samples from the decoder failed
    ErrBadGroup = 12,        // the group handle is not valid
    ErrBadSound = 13,        // the sound handle is not valid
    ErrOutput = 14,          // the output device reported an error
    ErrInvalidHandle = 33,   // the channel (or another handle) is no longer valid
    ErrLast = 68,
};

// The text of a layer code (1 to 68); "Unknown error." for any other value.
const char* ResultText(RHXi32 code);

// Mode flags of a sound creation.
enum Mode : RHXu32
{
    ModeDefault = 0x0,
    ModeLoopOff = 0x1,
    ModeLoopNormal = 0x2,
    Mode2D = 0x8,
    Mode3D = 0x10,
    ModeHardware = 0x20,
    ModeSoftware = 0x40,
    ModeCreateStream = 0x80,
    ModeOpenMemory = 0x800,
};

// Time units of SetStreamBufferSize.
constexpr RHXu32 kTimeUnitMs = 1;
constexpr RHXu32 kTimeUnitRawBytes = 8;
// PlaySound's channel index: take any free channel.
constexpr RHXi32 kChannelFree = -1;
// A loop count of -1 loops forever.
constexpr RHXi32 kLoopForever = -1;

// The extended information of a creation from memory: its size field and the data's length.
struct ExtendedInfo
{
    RHXi32 size = 0;
    RHXu32 length = 0;
};
// The size the audio manager fills in (the record's size in the layout the callers know).
constexpr RHXi32 kExtendedInfoSize = 76;

// A vector in the layer's axes: x right, y up, z forward (left-handed).
struct Vector
{
    RHXf32 x = 0.0f;
    RHXf32 y = 0.0f;
    RHXf32 z = 0.0f;
};

// Handles: 0 is none. A channel handle stays a valid value after its channel finishes; using it
// then answers ErrInvalidHandle.
using SoundHandle = RHXu32;
using ChannelHandle = RHXu32;
using GroupHandle = RHXu32;

// One sound system. Every call returns a result code; main thread only.
class ISoundSystem
{
  public:
    virtual ~ISoundSystem() = default;

    // ---- The system ----
    virtual RHXi32 GetVersion(RHXu32& version) = 0;
    virtual RHXi32 SetSoftwareChannels(RHXi32 count) = 0;
    virtual RHXi32 SetHardwareChannels(RHXi32 min2D, RHXi32 max2D, RHXi32 min3D, RHXi32 max3D) = 0;
    virtual RHXi32 SetStreamBufferSize(RHXu32 size, RHXu32 unit) = 0;
    virtual RHXi32 Init(RHXi32 maxChannels, RHXu32 flags, void* extraDriverData) = 0;
    // Creates a sound: from memory (ModeOpenMemory with info's length) or else a file name.
    virtual RHXi32 CreateSound(const void* nameOrData, RHXu32 mode, const ExtendedInfo* info, SoundHandle& out) = 0;
    // As CreateSound, decoded while it plays; the data must outlive the sound.
    virtual RHXi32 CreateStream(const void* nameOrData, RHXu32 mode, const ExtendedInfo* info, SoundHandle& out) = 0;
    virtual RHXi32 CreateChannelGroup(const char* name, GroupHandle& out) = 0;
    // Starts a sound on a channel (kChannelFree for any), paused when asked.
    virtual RHXi32 PlaySound(RHXi32 channelIndex, SoundHandle sound, bool paused, ChannelHandle& out) = 0;
    virtual RHXi32 GetChannelsPlaying(RHXi32& count) = 0;
    // Null vectors leave that attribute as it was.
    virtual RHXi32 Set3DListenerAttributes(RHXi32 listener, const Vector* position, const Vector* velocity,
                                           const Vector* forward, const Vector* up) = 0;
    virtual RHXi32 Set3DSettings(RHXf32 dopplerScale, RHXf32 distanceFactor, RHXf32 rolloffScale) = 0;
    virtual RHXi32 Update() = 0;
    virtual RHXi32 Close() = 0;
    // Closes and frees everything the system made; the caller then deletes the object.
    virtual RHXi32 Release() = 0;

    // ---- Channels ----
    virtual RHXi32 ChannelIsPlaying(ChannelHandle channel, bool& playing) = 0;
    virtual RHXi32 ChannelStop(ChannelHandle channel) = 0;
    virtual RHXi32 ChannelSetVolume(ChannelHandle channel, RHXf32 volume) = 0;
    virtual RHXi32 ChannelGetVolume(ChannelHandle channel, RHXf32& volume) = 0;
    virtual RHXi32 ChannelSetPriority(ChannelHandle channel, RHXi32 priority) = 0;
    virtual RHXi32 ChannelSetLoopCount(ChannelHandle channel, RHXi32 count) = 0;
    virtual RHXi32 ChannelSet3DMinMaxDistance(ChannelHandle channel, RHXf32 minDistance, RHXf32 maxDistance) = 0;
    virtual RHXi32 ChannelSet3DAttributes(ChannelHandle channel, const Vector* position, const Vector* velocity) = 0;
    virtual RHXi32 ChannelSetChannelGroup(ChannelHandle channel, GroupHandle group) = 0;
    virtual RHXi32 ChannelSetPaused(ChannelHandle channel, bool paused) = 0;
    virtual RHXi32 ChannelGetPaused(ChannelHandle channel, bool& paused) = 0;
    virtual RHXi32 ChannelGetPosition(ChannelHandle channel, RHXu32& milliseconds) = 0;

    // ---- Channel groups ----
    virtual RHXi32 GroupSetVolume(GroupHandle group, RHXf32 volume) = 0;
    virtual RHXi32 GroupGetVolume(GroupHandle group, RHXf32& volume) = 0;
    virtual RHXi32 GroupStop(GroupHandle group) = 0;
    virtual RHXi32 GroupGetNumChannels(GroupHandle group, RHXi32& count) = 0;
    virtual RHXi32 GroupGetChannel(GroupHandle group, RHXi32 index, ChannelHandle& out) = 0;
    virtual RHXi32 GroupRelease(GroupHandle group) = 0;

    // ---- Sounds ----
    virtual RHXi32 SoundSetLoopCount(SoundHandle sound, RHXi32 count) = 0;
    virtual RHXi32 SoundRelease(SoundHandle sound) = 0;
};

// Makes a system: the OpenAL one unless a factory is installed (tests install fakes).
using SystemFactory = RHXi32 (*)(ISoundSystem*& out);
RHXi32 CreateSystem(ISoundSystem*& out);
// Null restores the OpenAL factory.
void SetSystemFactory(SystemFactory factory);
} // namespace SoundLayer
