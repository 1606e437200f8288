/*
 * Shows desktop notifications through libnotify, which is opened at run time so the program also
 * starts where it isn't installed. Load sets it up once, and the outcome, good or bad, holds for
 * the rest of the process. Show then hands each notification to a thread of its own.
 */
#include "platform/desktop_notifier.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace platform {
namespace {

// The few libnotify and GObject entry points used, by their C signatures.
using NotifyInit = int (*)(const char* appName);
using NotificationNew = void* (*)(const char* summary, const char* body, const char* icon);
using NotificationShow = int (*)(void* notification, void** error);
using ObjectUnref = void (*)(void* object);
using ErrorFree = void (*)(void* error);

// The pointers may be called only when ready is true: all five were found and init succeeded.
struct Library {
  NotifyInit init = nullptr;
  NotificationNew make = nullptr;
  NotificationShow show = nullptr;
  ObjectUnref unref = nullptr;
  ErrorFree freeError = nullptr;
  bool ready = false;
};

// A non-empty bus address is enough; otherwise the socket file is looked for, such as
// /run/user/1000/bus. The error_code makes a failed lookup count as false instead of throwing.
bool SessionBus() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

const Library& Load() {
  static Library library;
  static std::once_flag once;
  std::call_once(once, [] {
    if (!SessionBus()) {
      engine::Log::Info("Desktop notifications: no session bus; reminders are recorded as delivered");
      return;
    }
    // The handles are never closed, since the function pointers stay in use until the process
    // ends.
    void* notify = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!notify || !gobject) {
      engine::Log::Info("Desktop notifications: libnotify is not installed; reminders are recorded as delivered");
      return;
    }
    library.init = reinterpret_cast<NotifyInit>(dlsym(notify, "notify_init"));
    library.make = reinterpret_cast<NotificationNew>(dlsym(notify, "notify_notification_new"));
    library.show = reinterpret_cast<NotificationShow>(dlsym(notify, "notify_notification_show"));
    library.unref = reinterpret_cast<ObjectUnref>(dlsym(gobject, "g_object_unref"));
    library.freeError = reinterpret_cast<ErrorFree>(dlsym(gobject, "g_error_free"));
    // The && chain calls init last, once its pointer is known to be set.
    library.ready = library.init && library.make && library.show && library.unref && library.freeError &&
                    library.init("Highway Throttle");
    if (!library.ready) engine::Log::Error("Desktop notifications: libnotify did not start; reminders are recorded");
  });
  return library;
}

}  // namespace

bool DesktopNotifier::Available() { return Load().ready; }

// True means handed over, not displayed: a later refusal is only logged. The thread copies both
// strings because it can outlive the caller's, while the library is static and can be held by
// reference.
bool DesktopNotifier::Show(const std::string& title, const std::string& message) {
  const Library& library = Load();
  if (!library.ready) return false;
  // A desktop without a notification daemon makes the call wait on the bus; the frame does not.
  std::thread([&library, title, message] {
    void* notification = library.make(title.c_str(), message.c_str(), nullptr);
    if (!notification) return;
    void* error = nullptr;
    if (!library.show(notification, &error)) {
      engine::Log::Error("Desktop notifications: the desktop refused a reminder");
    }
    if (error) library.freeError(error);
    library.unref(notification);
  }).detach();
  return true;
}

}  // namespace platform
