/*
 * Turns SDL events into calls on the input feed and, for the left button and fingers, on the UI
 * event system when one is set. HandleEvent() sorts events into keyboard, mouse, finger and device
 * handling; positions become drawable pixels with y up on the way, using the sizes last given to
 * SetViewport(). Pads are kept by SDL instance id, each writing under its own source number, and
 * fingers by SDL finger id. ReleaseAll() drops the held state on both sides, the feed's and this
 * class's, when the window loses focus.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"

namespace furrow {
namespace {

SDL_GameController* AsController(void* p) {
    return static_cast<SDL_GameController*>(p);
}

// SDL's standard pad layout to ours, by position.
std::optional<PadButton> PadButtonOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            // Buttons without a counterpart, such as the guide button, end here and the caller
            // ignores them.
            return std::nullopt;
    }
}

// Inside the dead zone nothing; past it the stick's travel is stretched back to 0..1.
Vec2 RadialDeadZone(float x, float y, float deadZone) {
    float m = std::sqrt(x * x + y * y);
    // The second test matters for a negative dead zone, where a centred stick would otherwise
    // divide by zero below.
    if (m <= deadZone || m <= 0) {
        return {};
    }
    // With a dead zone of 0.2 a stick at (0.6, 0) gives 0.4 / 0.8 = 0.5. A corner at (1, 1) has
    // length 1.41 and is capped to length 1, about (0.71, 0.71), so diagonals are no faster.
    float scaled = std::min((m - deadZone) / (1 - deadZone), 1.0f);
    return {x / m * scaled, y / m * scaled};
}

// The same stretch for a single value: with a dead zone of 0.1, 0.55 gives 0.45 / 0.9 = 0.5.
float TriggerDeadZone(float t, float deadZone) {
    return t <= deadZone ? 0.0f : std::min((t - deadZone) / (1 - deadZone), 1.0f);
}

}  // namespace

SdlInput::SdlInput(InputFeed& feed)
    : _feed(feed), _windowSize(Screen::size()), _drawableSize(Screen::size()) {
    // Without these two hints SDL makes mouse events out of touches and touches out of mouse
    // events, and one press could arrive twice, as the mouse and as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A mapping file named in the environment is read here, through the same checks as every
    // other file, rather than by SDL as it starts the controller subsystem.
    const char* named = SDL_GetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE);
    // Copied at once, because the pointer belongs to SDL and setting the hint below may free it.
    const std::string mappingFile = named ? named : "";
    if (!mappingFile.empty()) {
        // Must happen before the subsystem starts, which is when SDL reads the hint. Override
        // priority is needed because a value from the environment beats the lower ones.
        SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
    }
    // A failure here costs only the controllers; keyboard, mouse and touch do not depend on this
    // subsystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("[input] game controllers are not available: ") + SDL_GetError());
    } else if (!mappingFile.empty()) {
        AddControllerMappingsFromFile(mappingFile);
    }
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // Stops at the first accelerometer that opens; one that fails to open leaves the pointer
        // null, so the search goes on.
        for (int i = 0; i < SDL_NumSensors() && !_tiltSensor; ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                _tiltSensor = SDL_SensorOpen(i);
            }
        }
        if (_tiltSensor) {
            Log::Info("[input] tilt steering can use the device's accelerometer");
        }
    }
}

bool SdlInput::hasTiltSensor() const {
    if (_tiltSensor) {
        return true;
    }
    // A pad counts only if Added() managed to switch its accelerometer on.
    for (const auto& [id, pad] : _pads) {
        if (pad.accelerometer) {
            return true;
        }
    }
    return false;
}

float SdlInput::TiltFromGravity(float sideways) {
    // sin(30 degrees) of gravity turns the wheel all the way.
    constexpr float kFullTilt = 0.5f * SDL_STANDARD_GRAVITY;
    // Full tilt is about 4.9 m/s², so 2.45 sideways gives 0.5, and a device on its edge (9.8) is
    // clamped from 2 to 1.
    return std::clamp(sideways / kFullTilt, -1.0f, 1.0f);
}

int SdlInput::AddControllerMappingsFromFile(const std::string& path) {
    // The size limit bounds what is read into memory. Failure returns -1, while an empty file is
    // only warned about and returns 0.
    const FileReadResult file = ReadWholeFile(path, kMaxMappingFileBytes);
    if (!file.ok()) {
        Log::Warning("[input] controller mappings not loaded: " + file.error);
        return -1;
    }
    if (file.bytes.empty()) {
        Log::Warning("[input] the controller mapping file " + path + " is empty");
        return 0;
    }
    // The stream reads straight from file.bytes, which therefore has to outlive the call below;
    // the 1 passed there makes SDL close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    const int added = rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
    if (added < 0) {
        Log::Warning("[input] controller mappings not loaded from " + path + ": " + SDL_GetError());
        return -1;
    }
    // SDL counts new mappings only, so a file that just updates known ones reports 0.
    Log::Info("[input] " + std::to_string(added) + " controller mappings loaded from " + path);
    return added;
}

SdlInput::~SdlInput() {
    // Devices are closed before their subsystem is shut down, here and for the sensor below.
    for (auto& [id, pad] : _pads) {
        if (pad.controller) {
            SDL_GameControllerClose(AsController(pad.controller));
        }
    }
    // Start-up may have failed in the constructor, so only a running subsystem is quit.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (_tiltSensor) {
        SDL_SensorClose(static_cast<SDL_Sensor*>(_tiltSensor));
    }
    if (SDL_WasInit(SDL_INIT_SENSOR)) {
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
}

void SdlInput::SetViewport(Vec2 windowPoints, Vec2 drawablePixels) {
    // Until the first call both sizes are the screen's, which makes the scale 1.
    _windowSize = windowPoints;
    _drawableSize = drawablePixels;
}

Vec2 SdlInput::ToPixels(float x, float y) const {
    // A window size of zero, or one not yet known, falls back to a scale of 1 instead of dividing
    // by zero.
    float sx = _windowSize.x > 0 ? _drawableSize.x / _windowSize.x : 1.0f;
    float sy = _windowSize.y > 0 ? _drawableSize.y / _windowSize.y : 1.0f;
    // SDL counts y from the top. With an 800x600 window on 1600x1200 pixels, (100, 50) becomes
    // (200, 1200 - 100) = (200, 1100).
    return {x * sx, _drawableSize.y - y * sy};
}

Vec2 SdlInput::TouchToPixels(float x, float y) const {
    // SDL gives finger positions as 0..1 of the window, so the window size plays no part: (0.25,
    // 0.1) on 1600x1200 pixels becomes (400, 1080).
    return {x * _drawableSize.x, (1 - y) * _drawableSize.y};
}

std::optional<Key> SdlInput::KeyFromScancode(int sc) {
    // FURROW_KEYS expands to one case per key, so a key added to that list is handled here too.
    // Scancodes name the physical key, whatever the keyboard layout.
    switch (sc) {
#define FURROW_KEY_SCANCODE(name, value, scancode) \
    case SDL_SCANCODE_##scancode:                  \
        return Key::name;
        FURROW_KEYS(FURROW_KEY_SCANCODE)
#undef FURROW_KEY_SCANCODE
        default:
            return std::nullopt;
    }
}

int SdlInput::MouseButtonIndex(int sdlButton) {
    // Not SDL's order: SDL numbers middle before right, while here right is 1 and middle 2.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

size_t SdlInput::controllerCount() const {
    // PadFor() can create an entry with no controller open, so the size of the map would count too
    // many.
    return static_cast<size_t>(std::count_if(_pads.begin(), _pads.end(),
                                             [](const auto& p) { return p.second.controller; }));
}

SdlInput::Pad& SdlInput::PadFor(int32_t instance) {
    // Creates the entry on first sight, so an event for a pad that was never opened still has
    // somewhere to go. The source number follows from the instance id and is set only once, which
    // keeps the input of several pads apart.
    auto [it, added] = _pads.try_emplace(instance);
    if (added) {
        it->second.source = kFirstPadSource + instance;
    }
    return it->second;
}

void SdlInput::Added(int deviceIndex) {
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (auto it = _pads.find(instance); it != _pads.end() && it->second.controller) {
        return;  // already open: SDL reports pads present at start-up once more
    }
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning(std::string("[input] cannot open game controller: ") + SDL_GetError());
        return;
    }
    // Read again from the opened device, since this is the id its later events carry.
    instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    Pad& pad = PadFor(instance);
    pad.controller = gc;
    // SDL leaves pad sensors off until asked, so having one is not enough: it must also have been
    // switched on.
    pad.accelerometer = SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL) &&
                        SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    const char* name = SDL_GameControllerName(gc);
    Log::Info(std::string("[input] game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInput::Removed(int32_t instance) {
    auto it = _pads.find(instance);
    if (it == _pads.end()) {
        return;
    }
    if (it->second.controller) {
        SDL_GameControllerClose(AsController(it->second.controller));
        Log::Info("[input] game controller disconnected");
    }
    // Must come before the erase, as the source number is read from the entry.
    _feed.ReleaseSource(it->second.source);
    _pads.erase(it);
}

void SdlInput::WriteAxes(const Pad& p) {
    // An event brings one axis, but the radial dead zone needs both of a stick, so everything is
    // worked out again from the stored values.
    Vec2 left = RadialDeadZone(p.axes[SDL_CONTROLLER_AXIS_LEFTX], p.axes[SDL_CONTROLLER_AXIS_LEFTY],
                               stickDeadZone);
    Vec2 right = RadialDeadZone(p.axes[SDL_CONTROLLER_AXIS_RIGHTX],
                                p.axes[SDL_CONTROLLER_AXIS_RIGHTY], stickDeadZone);
    // Right trigger forward, left trigger back; both fully pressed cancel out.
    float triggers = TriggerDeadZone(p.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], triggerDeadZone) -
                     TriggerDeadZone(p.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], triggerDeadZone);
    // SDL's sticks point y down; ours up.
    float stickVertical = -left.y;
    // The stronger of triggers and stick wins, they are not added: triggers at 0.8 and stick at
    // -0.3 give 0.8. A tie goes to the stick.
    float vertical = std::fabs(triggers) > std::fabs(stickVertical) ? triggers : stickVertical;
    // Only input past a dead zone marks the pad as the device in use, so a stick jittering at rest
    // does not.
    if (left.x != 0 || vertical != 0 || right.x != 0 || right.y != 0) {
        _feed.NoteDevice(InputDevice::Pad);
    }
    // Written even when zero, or a stick let go would keep its last value in the feed.
    _feed.SetAxis("Horizontal", p.source, left.x);
    _feed.SetAxis("Vertical", p.source, vertical);
    _feed.SetAxis("Mouse X", p.source, right.x);
    _feed.SetAxis("Mouse Y", p.source, -right.y);
}

int SdlInput::FingerFor(int64_t finger, bool create) {
    if (auto it = _fingers.find(finger); it != _fingers.end()) {
        return it->second;
    }
    if (!create) {
        return -1;
    }
    // The lowest id not in use, as phones number their fingers.
    int id = 0;
    // With fingers 0, 1 and 2 down and 1 lifted, the next finger gets 1 again.
    while (std::any_of(_fingers.begin(), _fingers.end(),
                       [id](const auto& f) { return f.second == id; })) {
        ++id;
    }
    _fingers[finger] = id;
    return id;
}

void SdlInput::HandleMouseEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            Vec2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // The height cancels out: at scale 2 this is (2, h) - (0, h - 2) = (2, 2).
            Vec2 scale = ToPixels(1, 0) - ToPixels(0, 1);  // pixels per point, both positive
            _feed.SetPointer(p);
            // Looking around is a drag: a pointer on its way to a button must not swing the view.
            if (_feed.pointerLook.Looking()) {
                _feed.AddPointerMotion({static_cast<float>(e.motion.xrel) * scale.x,
                                        -static_cast<float>(e.motion.yrel) * scale.y});
            }
            // The UI hears of mouse moves only during a left-button press; plain hovering reaches
            // just the feed.
            if (_ui && _mouseLeftDown) {
                _ui->PointerMove(p, 0);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            int index = MouseButtonIndex(e.button.button);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            _feed.SetPointer(p);
            if (index >= 0) {
                _feed.SetMouseButton(index, down);
            }
            // The side buttons, 3 and 4, take no part in looking around.
            if (index >= 0 && index <= 2) {
                const unsigned bit = 1u << index;
                // One bit per button: left and right held make 3, and letting go of left leaves 2,
                // so a button still counts as held.
                _lookButtonsHeld = down ? (_lookButtonsHeld | bit) : (_lookButtonsHeld & ~bit);
                _feed.pointerLook.Button(index, down, _lookButtonsHeld != 0);
            }
            // Only a change is passed on, so a release with no recorded press is dropped. The flag
            // is kept even while no UI is set.
            if (index == 0 && down != _mouseLeftDown) {
                _mouseLeftDown = down;
                if (_ui) {
                    down ? _ui->PointerDown(p, 0) : _ui->PointerUp(p, 0);
                }
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            float notches = e.wheel.preciseY;
            // With a reversed scroll direction SDL delivers negated values; this turns them back.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            _feed.AddScroll(notches);
            break;
        }
        default:
            break;
    }
}

void SdlInput::HandleFingerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p = TouchToPixels(e.tfinger.x, e.tfinger.y);
            // Only a finger going down may claim an id. After ReleaseAll() a finger still on the
            // screen is therefore ignored until it is put down again.
            int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) {
                break;  // a finger that went down before we were listening
            }
            if (e.type == SDL_FINGERDOWN) {
                _feed.BeginTouch(id, p);
                if (_ui) {
                    // Pointer 0 is the mouse, so fingers start at 1.
                    _ui->PointerDown(p, id + 1);
                }
            } else if (e.type == SDL_FINGERMOTION) {
                _feed.MoveTouch(id, p);
                if (_ui) {
                    _ui->PointerMove(p, id + 1);
                }
            } else {
                _feed.EndTouch(id, p);
                _fingers.erase(e.tfinger.fingerId);
                if (_ui) {
                    _ui->PointerUp(p, id + 1);
                }
            }
            break;
        }
        default:
            break;
    }
}

void SdlInput::HandleDeviceEvent(const SDL_Event& e) {
    switch (e.type) {
        // Readings of any sensor but the one opened in the constructor are dropped.
        case SDL_SENSORUPDATE:
            // Held sideways (landscape), the device turns about its screen's normal: gravity
            // moves along its long axis.
            if (_tiltSensor &&
                e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(_tiltSensor))) {
                _feed.SetAxis("Tilt", kTiltSource, TiltFromGravity(e.sensor.data[1]));
            }
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
                // A pad rolled to the right lets gravity fall along its -x.
                _feed.SetAxis("Tilt", PadFor(e.csensor.which).source,
                              TiltFromGravity(-e.csensor.data[0]));
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device this field is a device index, for a removed one an instance id,
            // hence the different parameters.
            Added(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Keeps the axis number within the array it indexes below.
            if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) {
                break;
            }
            Pad& pad = PadFor(e.caxis.which);
            // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
            pad.axes[e.caxis.axis] = std::max(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f);
            WriteAxes(pad);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (const std::optional<PadButton> button = PadButtonOf(e.cbutton.button)) {
                _feed.SetPadButton(*button, PadFor(e.cbutton.which).source,
                                   e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        }
        default:
            break;
    }
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeat is skipped, so a held key gives one press.
            if (e.key.repeat != 0) {
                break;
            }
            if (auto key = KeyFromScancode(e.key.keysym.scancode)) {
                _feed.SetKey(*key, e.type == SDL_KEYDOWN);
            }
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            HandleMouseEvent(e);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFingerEvent(e);
            break;
        case SDL_SENSORUPDATE:
        case SDL_CONTROLLERSENSORUPDATE:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleDeviceEvent(e);
            break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the focus send no event here, and would
            // otherwise stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
            }
            break;
        default:
            break;
    }
}

void SdlInput::ReleaseAll() {
    _feed.ReleaseAll();
    for (auto& [id, pad] : _pads) {
        // WriteAxes() sends every stored axis, so an old value left here would return to the feed
        // with the pad's next axis event. The pads themselves stay open.
        std::fill(std::begin(pad.axes), std::end(pad.axes), 0.0f);
    }
    _fingers.clear();
    _mouseLeftDown = false;
    _lookButtonsHeld = 0;
}

}  // namespace furrow
