#pragma once
#include <memory>

namespace engine {

class Component;

/// A registration that undoes itself, such as a handler on a notification list.
///
/// The undo runs once: on Release, when the connection is destroyed or assigned over, or, for a
/// connection owned by a component, right after that component's next OnDisable (which includes
/// the one before it is destroyed). A component therefore takes things on in OnEnable and gives
/// them back without a matching call in OnDisable. Movable, not copyable; a moved-from or
/// released connection holds nothing. Main thread only.
class Connection {
public:
    /// What a connection undoes.
    class Link {
    public:
        virtual ~Link() = default;
        virtual void Undo() = 0;
    };

    /// A connection that holds nothing.
    Connection() = default;
    /// Holds `link`; with an owner, the owner also releases it after its next OnDisable and
    /// when it is freed.
    Connection(std::unique_ptr<Link> link, Component* owner);
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    /// Runs the undo now if it has not run; does nothing otherwise.
    void Release();
    /// Whether the undo is still to come.
    bool connected() const { return link_ != nullptr; }
    /// The component that releases this connection when it is disabled, or nullptr.
    Component* owner() const { return owner_; }

private:
    friend class Component;
    // Takes over other's link and its place in the owner's list.
    void TakeFrom(Connection& other) noexcept;
    // Leaves the owner's list without running the undo.
    void Detach() noexcept;

    std::unique_ptr<Link> link_;
    Component* owner_ = nullptr;
};

}  // namespace engine
