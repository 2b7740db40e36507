#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/settings.h"

namespace casino {

// The operating system family the program runs on; the desktop build is Linux.
enum class PlatformKind { Linux, Android, Ios };

// What the program may know about the device, and the two things it may ask of the
// operating system: to go to the background and to quit.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    // A stable identifier of this device for this application, in lower-case hex.
    virtual std::string DeviceIdentifier() const = 0;
    virtual std::string ModelName() const = 0;
    virtual int ApiLevel() const = 0;
    virtual PlatformKind Kind() const = 0;

    virtual void SendToBackground() = 0;
    virtual void Quit() = 0;
};

// The hooks through which the engine's window carries out background and quit.
struct WindowHooks {
    std::function<void()> m_minimise;
    std::function<void()> m_quit;
};

class DesktopDevice final : public DeviceInfo {
public:
    // machineIdFile is /etc/machine-id outside tests. When it cannot be read, an
    // identifier is made once and kept in the data folder, so it stays stable.
    DesktopDevice(const PlatformSettings& settings, std::filesystem::path machineIdFile = "/etc/machine-id");

    std::string DeviceIdentifier() const override { return m_identifier; }
    std::string ModelName() const override { return m_modelName; }
    int ApiLevel() const override { return m_apiLevel; }
    PlatformKind Kind() const override { return PlatformKind::Linux; }

    void SendToBackground() override;
    // Asks the window to close; without a window the request is remembered for the loop.
    void Quit() override;

    void SetWindowHooks(WindowHooks hooks) { m_hooks = std::move(hooks); }
    bool QuitRequested() const { return m_quitRequested; }

    // SHA-256 of the machine identity followed by the salt, in lower-case hex.
    static std::string MakeIdentifier(std::string_view machineId, std::string_view salt);
    // The first characters only, for the log: the identifier is never logged in full.
    static std::string Abbreviated(const std::string& identifier);

private:
    std::string m_identifier;
    std::string m_modelName;
    int m_apiLevel = 30;
    WindowHooks m_hooks;
    bool m_quitRequested = false;
};

} // namespace casino
