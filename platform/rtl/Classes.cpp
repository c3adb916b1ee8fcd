/*
 * Links components into ownership trees: construction appends a component to its owner's list,
 * destruction empties its own list and then leaves the owner's, so a component may also be deleted
 * before its owner.
 */
#include "platform/rtl/Classes.h"

#include <algorithm>

#include "platform/rtl/TextCase.h"

TComponent::TComponent(TComponent* owner) : m_owner(owner) {
    if (m_owner) m_owner->m_components.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (!m_owner) return;
    auto& siblings = m_owner->m_components;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
}

void TComponent::DestroyComponents() {
    // Each owned component removes itself from the list as it goes.
    while (!m_components.empty()) delete m_components.back();
}

void TComponent::SetName(const std::string& name) { m_name = name; }

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* component : m_components) {
        // With equal names the component created first wins, since the list keeps creation order.
        if (SameText(component->Name(), name)) return component;
    }
    return nullptr;
}
