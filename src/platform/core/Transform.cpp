/*
 * Keeps a tree of local poses and serves world poses from a lazily filled cache. A setter stores
 * local values and marks the subtree dirty, which moves the stamps and tells watchers; the next
 * world read composes the dirty ancestors first, then the node itself. World-space setters convert
 * into the parent's space and end on the same local path. GameObject owns the children, so
 * hierarchy edits move owning pointers between lists.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Platform {

namespace {
// Shared by all transforms, and starts at 1 because a stamp of 0 means never stamped, which
// MarkDirty tests.
std::uint64_t nextStamp = 1;

// An axis with almost no scale yields 0 instead of infinity: (4, 6, 5) over (2, 3, 0) gives (2, 2,
// 0).
Vector3 SafeDivide(Vector3 v, Vector3 s) {
  auto d = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

void Transform::MarkDirty() {
  // A dirty node's descendants are always dirty too, so an already-dirty subtree is done.
  if (worldDirty_ && changeStamp_ != 0) return;
  worldDirty_ = true;
  // Stamps move only when a clean node turns dirty or its stamp is 0, so two local changes with no
  // world read between them share one stamp and one notice.
  changeStamp_ = nextStamp++;
  if (watchers_) TellWatchers();
  for (auto& child : gameObject().children_) child->transform().MarkDirty();
}

void Transform::TellWatchers() const {
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->TransformChanged();
}

void Transform::AddWatcher(TransformWatcher& w) {
  for (TransformWatcher* x = watchers_; x; x = x->nextWatcher_)
    if (x == &w) return;
  // The link lives in the watcher itself, so one watcher can hang on only one transform at a time.
  w.nextWatcher_ = watchers_;
  watchers_ = &w;
}

void Transform::RemoveWatcher(TransformWatcher& w) {
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_)
    if (*link == &w) {
      *link = w.nextWatcher_;
      w.nextWatcher_ = nullptr;
      return;
    }
}

void Transform::ComposeWorld() const {
  if (Transform* p = parent()) {
    // Composing the parent first means a clean node never sits under a dirty one, which the early
    // return in MarkDirty relies on.
    p->UpdateWorld();
    worldRotation_ = p->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(p->worldScale_, localScale_);
    // Scale, then rotate, then move: local (1, 0, 0) under an unrotated parent at (10, 0, 0) with
    // scale 2 lands at (12, 0, 0).
    worldPosition_ = p->worldPosition_ + p->worldRotation_ * Vector3::Scale(p->worldScale_, localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  worldDirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(Quaternion q) { localRotation_ = q; MarkDirty(); }
void Transform::SetLocalScale(Vector3 s) { localScale_ = s; MarkDirty(); }

void Transform::SetPosition(Vector3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  Transform* par = parent();
  SetLocalRotation(par ? par->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  Transform* par = parent();
  // Both values are written before the single MarkDirty, so watchers hear of one move and see the
  // finished pose.
  localPosition_ = par ? par->InverseTransformPoint(p) : p;
  localRotation_ = par ? par->rotation().Inverse() * q : q;
  MarkDirty();
}

void Transform::Translate(Vector3 delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  if (space == Space::Self) SetLocalRotation(localRotation_ * r);
  else SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 dir = worldPoint - position();
  // A squared length of 1e-12 is a distance of 1e-6; closer than that there is no usable direction
  // and the rotation stays.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, up));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  UpdateWorld();
  return SafeDivide(worldRotation_.Inverse() * (world - worldPosition_), worldScale_);
}

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent_;
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = gameObject();
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == self.parent_) return;
  for (GameObject* a = target; a; a = a->parent_)
    assert(a != &self && "SetParent: an object cannot become a child of itself or its descendants");
  // The world pose and active state are read while the old parent is still linked, since both
  // depend on it.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  bool wasActive = self.activeInHierarchy();

  std::unique_ptr<GameObject> owned = self.engine_.DetachOwned(self);
  self.parent_ = target;
  if (target) target->children_.push_back(std::move(owned));
  else self.engine_.AdoptRoot(std::move(owned));

  if (worldPositionStays) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
    localRotation_ = p ? p->rotation().Inverse() * wr : wr;
    localScale_ = p ? SafeDivide(ws, p->lossyScale()) : ws;
  }
  changeStamp_ = 0;  // force the subtree dirty even if it already was
  MarkDirty();
  bool nowActive = self.activeSelf_ && (!target || target->activeInHierarchy());
  if (nowActive != wasActive) self.PropagateActive(nowActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
  auto& c = gameObject().children_;
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return &c[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  GameObject* p = gameObject().parent_;
  const auto& list = p ? p->children_ : gameObject().engine_.roots();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &gameObject()) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* p = gameObject().parent_;
  if (!p) return;
  auto& list = p->children_;
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto item = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  // The index counts after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
  list.insert(list.begin() + index, std::move(item));
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // Only the first child of a given name is followed, with no return to a later namesake; an
    // empty path yields the starting transform.
    for (auto& c : t->gameObject().children_)
      if (c->name() == part) { next = &c->transform(); break; }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

}  // namespace Platform
