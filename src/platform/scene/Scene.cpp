#include "platform/scene/Scene.h"

#include <algorithm>

namespace platform {

Scene::Scene(Engine& engine, const ExecutionOrders& orders, std::string name)
    : engine_(&engine), executionOrders_(&orders), name_(std::move(name)) {}

Scene::~Scene() {
    for (SceneObject* root : GetRootObjects()) {
        DestroyRecursive(*root);
    }
    for (auto& list : lists_) {
        list.Clear();
    }
    registry_.clear();
    destroyedComponents_.clear();
    destroyedObjects_.clear();
    // Children before parents is not needed: objects hold no owning links to each other.
    objects_.clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = objects_.back().get();
    o->sceneIndex_ = objects_.size() - 1;
    if (parent) {
        o->SetParent(parent, false);
    }
    return o;
}

bool Scene::IsComponentActive(const Component& c) {
    if (c.IsDestroyed()) {
        return false;
    }
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) {
        return b->IsActiveAndEnabled();
    }
    return c.GetSceneObject().IsActiveInHierarchy();
}

void Scene::Register(Component& c, std::type_index type) {
    internal::TypeRegistry& registry = registry_.try_emplace(type, type).first->second;
    c.registry_ = &registry;
    c.registrySlot_ = static_cast<uint32_t>(registry.items.size());
    registry.items.push_back(&c);
    if (auto* b = c.AsBehaviour()) {
        b->executionOrder_ = executionOrders_->Get(type);
        b->sceneOrder_ = nextSceneOrder_++;
        lists_[internal::kAllList].Add(*b);
        if (!b->started_) {
            lists_[internal::kStartList].Add(*b);
        }
        if (b->IsHookWanted(internal::kUpdateHook)) {
            lists_[internal::kUpdateList].Add(*b);
        }
        if (b->IsHookWanted(internal::kFixedUpdateHook)) {
            lists_[internal::kFixedUpdateList].Add(*b);
        }
        if (b->IsHookWanted(internal::kLateUpdateHook)) {
            lists_[internal::kLateUpdateList].Add(*b);
        }
    }
}

const std::vector<Behaviour*>& Scene::GetBehaviours() {
    internal::BehaviourList& all = lists_[internal::kAllList];
    all.PrepareDense();
    return all.Items();
}

void Scene::RemoveFromLists(Behaviour& b) {
    for (auto& list : lists_) {
        list.Remove(b);
    }
}

void Scene::SetOnHookList(Behaviour& b, uint8_t hook, bool on) {
    const internal::BehaviourListId id = hook == internal::kUpdateHook        ? internal::kUpdateList
                                         : hook == internal::kFixedUpdateHook ? internal::kFixedUpdateList
                                                                              : internal::kLateUpdateList;
    if (on) {
        lists_[id].Add(b);
    } else {
        lists_[id].Remove(b);
    }
}

void Scene::Unregister(Component& c) {
    internal::TypeRegistry* registry = c.registry_;
    if (registry) {
        registry->items[c.registrySlot_] = nullptr;
        c.registry_ = nullptr;
        // Holes are dropped once they outnumber the entries, so destroying many objects at once stays linear.
        if (++registry->holes * 2 > registry->items.size()) {
            auto& items = registry->items;
            items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
            for (size_t i = 0; i < items.size(); ++i) {
                items[i]->registrySlot_ = static_cast<uint32_t>(i);
            }
            registry->holes = 0;
        }
    }
    if (auto* b = c.AsBehaviour()) {
        // A phase walking a list by index meets a hole and skips it, as it would skip the destroyed entry.
        RemoveFromLists(*b);
    }
}

void Scene::DestroyComponent(Component& c) {
    if (c.IsDestroyed()) {
        return;
    }
    auto* b = c.AsBehaviour();
    c.MarkDestroyed();
    SceneObject::StructureChanged();
    if (c.owner_->pinned_ == &c) {
        c.owner_->pinKey_ = nullptr;
        c.owner_->pinned_ = nullptr;
    }
    if (b) {
        b->RefreshActiveState();  // runs OnDisable when it was active
    }
    c.OnDestroy();
    Unregister(c);
}

void Scene::DestroyRecursive(SceneObject& o) {
    if (o.IsDestroyed()) {
        return;
    }
    // Behaviours see their object still alive in OnDisable, then everything goes missing together.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (auto* b = o.components_[i]->AsBehaviour(); b && !b->IsDestroyed()) {
            b->SetEnabled(false);
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        DestroyRecursive(*o.children_[i]);
    }
    o.MarkDestroyed();
    SceneObject::StructureChanged();
    destroyedObjects_.push_back(&o);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        DestroyComponent(*o.components_[i]);
    }
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->IsDestroyed() || &object->GetScene() != this) {
        return;
    }
    DestroyRecursive(*object);
    if (object->parent_ && !object->parent_->IsDestroyed()) {
        auto& siblings = object->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
    }
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) {
        return;
    }
    DestroyComponent(*component);
    destroyedComponents_.push_back(component);
}

void Scene::FlushDestroyed() {
    if (destroyedObjects_.empty() && destroyedComponents_.empty()) {
        return;
    }
    // Components destroyed on live objects go first; those on destroyed objects go with their object.
    std::vector<std::unique_ptr<Component>> components;
    for (Component* c : destroyedComponents_) {
        SceneObject& o = c->GetSceneObject();
        if (o.IsDestroyed()) {
            continue;
        }
        auto& list = o.components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        components.push_back(std::move(*it));
        list.erase(it);
    }
    destroyedComponents_.clear();
    components.clear();
    // Released in creation order, as the objects are listed.
    std::sort(destroyedObjects_.begin(), destroyedObjects_.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->sceneIndex_ < b->sceneIndex_; });
    std::vector<std::unique_ptr<SceneObject>> objects;
    objects.reserve(destroyedObjects_.size());
    for (SceneObject* o : destroyedObjects_) {
        objects.push_back(std::move(objects_[o->sceneIndex_]));
    }
    objectHoles_ += destroyedObjects_.size();
    destroyedObjects_.clear();
    if (objectHoles_ * 2 > objects_.size()) {
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        for (size_t i = 0; i < objects_.size(); ++i) {
            objects_[i]->sceneIndex_ = i;
        }
        objectHoles_ = 0;
    }
    for (auto& list : lists_) {
        list.CompactIfSparse();
    }
    objects.clear();
}

std::vector<SceneObject*> Scene::GetObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) {
        if (o && !o->IsDestroyed()) {
            out.push_back(o.get());
        }
    }
    return out;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o && !o->IsDestroyed() && !o->GetParent()) {
            out.push_back(o.get());
        }
    }
    return out;
}

SceneObject* Scene::FindObject(const std::string& name) const {
    for (const auto& o : objects_) {
        if (o && !o->IsDestroyed() && o->GetName() == name) {
            return o.get();
        }
    }
    return nullptr;
}

void Scene::Activate() {
    if (active_) {
        return;
    }
    active_ = true;
    ActivationPlan::Invalidate();  // plans know whether their scene runs
    const auto& all = lists_[internal::kAllList].Items();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]) {
            all[i]->RefreshActiveState();
        }
    }
}

void Scene::TransferSurvivors(Scene& next) {
    FlushDestroyed();
    // A survivor below a parent that does not survive leaves its parent first (keeping its world pose),
    // so that it is not lost with the parent.
    for (SceneObject* o : GetObjects()) {
        if (!o->SurvivesSceneLoads() || !o->GetParent()) {
            continue;
        }
        bool ancestorSurvives = false;
        for (SceneObject* a = o->GetParent(); a; a = a->GetParent()) {
            ancestorSurvives = ancestorSurvives || a->SurvivesSceneLoads();
        }
        if (!ancestorSurvives) {
            o->SetParent(nullptr, true);
        }
    }
    // Identity of survivors: a root object of the incoming scene that is marked to survive and has a
    // survivor's name is that survivor again (the same scene loaded anew). The survivor stays, so its music
    // keeps playing and its state is kept; the incoming copy goes before any of its hooks but Awake ran.
    std::set<std::string> survivorNames;
    for (SceneObject* root : GetRootObjects()) {
        if (root->SurvivesSceneLoads()) {
            survivorNames.insert(root->GetName());
        }
    }
    if (!survivorNames.empty()) {
        bool dropped = false;
        for (SceneObject* incoming : next.GetRootObjects()) {
            if (incoming->SurvivesSceneLoads() && survivorNames.count(incoming->GetName()) > 0) {
                next.Destroy(incoming);
                dropped = true;
            }
        }
        if (dropped) {
            next.FlushDestroyed();
        }
    }
    std::vector<SceneObject*> moving;
    for (SceneObject* root : GetRootObjects()) {
        if (root->SurvivesSceneLoads()) {
            std::vector<SceneObject*> stack{root};
            while (!stack.empty()) {
                SceneObject* o = stack.back();
                stack.pop_back();
                moving.push_back(o);
                for (SceneObject* c : o->children_) {
                    stack.push_back(c);
                }
            }
        }
    }
    for (SceneObject* o : moving) {
        for (const auto& c : o->components_) {
            if (c->IsDestroyed() || !c->registry_) {
                continue;
            }
            const std::type_index type = c->registry_->type;
            Unregister(*c);
            next.Register(*c, type);
        }
        o->scene_ = &next;
        ActivationPlan::Invalidate();
        next.objects_.push_back(std::move(objects_[o->sceneIndex_]));
        ++objectHoles_;
        o->sceneIndex_ = next.objects_.size() - 1;
    }
    // Told only once all are in place, so that a hook sees the whole moved hierarchy in its new scene.
    for (SceneObject* o : moving) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->components_[i]->IsDestroyed()) {
                o->components_[i]->OnMovedToScene(*this);
            }
        }
    }
}

} // namespace platform
