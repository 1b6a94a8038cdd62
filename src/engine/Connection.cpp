/*
 * Keeps a pending undo and its place in the owning component's list in step. The list holds raw
 * addresses, so a move rewrites the entry and a release removes it before the undo runs.
 */
#include "engine/Connection.h"

#include <algorithm>

#include "engine/Component.h"

namespace engine {

Connection::Connection(std::unique_ptr<Link> link, Component* owner) : link_(std::move(link)) {
    if (link_ && owner) {
        owner_ = owner;
        owner_->connections_.push_back(this);
    }
}

Connection::Connection(Connection&& other) noexcept { TakeFrom(other); }

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Release();
        TakeFrom(other);
    }
    return *this;
}

Connection::~Connection() { Release(); }

void Connection::TakeFrom(Connection& other) noexcept {
    link_ = std::move(other.link_);
    owner_ = other.owner_;
    other.owner_ = nullptr;
    // Swapped in place: the owner would otherwise keep the address of the moved-from object, and
    // the entry keeps its position in the list.
    if (owner_) std::replace(owner_->connections_.begin(), owner_->connections_.end(), &other, this);
}

void Connection::Detach() noexcept {
    if (!owner_) return;
    std::erase(owner_->connections_, this);
    owner_ = nullptr;
}

void Connection::Release() {
    Detach();
    if (!link_) return;
    // Cleared first: an undo that reaches this connection again finds nothing left to do.
    std::unique_ptr<Link> link = std::move(link_);
    link->Undo();
}

}  // namespace engine
