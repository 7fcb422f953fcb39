#pragma once

// An operating-system dialog that code without a scope (the file pickers)
// reaches through current(): the system's own unless another was set, which
// is how tests script it. Everything else comes from the scope.
//
//     class FileChooser : public Swappable<FileChooser> { ... };
//     template <> FileChooser &Swappable<FileChooser>::system(); // defined beside it

namespace tandivo::platform {

template <typename Service> class Swappable
{
public:
    // The service in use: the one set, else the system's.
    static Service &current() { return s_set ? *s_set : system(); }
    // Sets the service (tests); nullptr restores the system's. The caller keeps ownership.
    static void setCurrent(Service *service) { s_set = service; }

private:
    static Service &system();
    static inline Service *s_set = nullptr;
};

// Makes a service the current one while it lives (tests).
template <typename Service> class ScopedCurrent
{
public:
    explicit ScopedCurrent(Service &service) { Service::setCurrent(&service); }
    ~ScopedCurrent() { Service::setCurrent(nullptr); }
    ScopedCurrent(const ScopedCurrent &) = delete;
    ScopedCurrent &operator=(const ScopedCurrent &) = delete;
};

} // namespace tandivo::platform
