// A port is what the game asks of a provider that sits beside or above it
// (the HUD, the shell, the online services, analytics, the account, ads):
// an interface whose virtual functions do nothing and answer "nothing
// there". The provider installs its implementation at start-up; until then,
// and after it installs null, the do-nothing one answers, so the game runs
// on its own and tests install fakes.
//
//     class ShellPort : public Port<ShellPort> { ... };
//     ShellPort::install(&shell);  ...  ShellPort::shared().showAlert(...);
#pragma once

template <typename Interface> class Port {
public:
    virtual ~Port() = default;

    // The installed provider, or the do-nothing one.
    static Interface& shared() { return s_installed ? *s_installed : fallback(); }
    // Null restores the do-nothing provider. The caller keeps ownership.
    static void install(Interface* provider) { s_installed = provider; }

private:
    static Interface& fallback()
    {
        static Interface nothing;
        return nothing;
    }

    static inline Interface* s_installed = nullptr;
};
