#pragma once
#include "TabBarController.h"

#include <QMatrix4x4>

// The application's tab bar controller: the green-tinted white tab bar and the
// sideways switch between tabs that turns the screens like the faces of a cube.
class LKTabBarController : public TabBarController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(uint animation READ animation WRITE setAnimation NOTIFY animationChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY cubeChanged)
    // The running rotation, for the view: its target, direction and length.
    Q_PROPERTY(bool rotating READ isRotating NOTIFY cubeChanged)
    Q_PROPERTY(ViewController *rotationTarget READ rotationTarget NOTIFY cubeChanged)
    Q_PROPERTY(bool rotationForward READ isRotationForward NOTIFY cubeChanged)
    Q_PROPERTY(int rotationDuration READ rotationDuration CONSTANT)
    // The colour of the view behind the tabs (the turning cube's background while it turns).
    Q_PROPERTY(QColor superviewColor READ superviewColor NOTIFY cubeChanged)
public:
    explicit LKTabBarController(QObject *parent = nullptr);

    // The transition variant: reading it while 0 stores and returns 1.
    uint animation();
    void setAnimation(uint a);
    // Shown behind the turning cube: reading it while unset stores and returns white.
    QColor backgroundColor();
    void setBackgroundColor(const QColor &c);

    void awakeFromNib() override;
    void viewDidLoad() override;

    // Selects the tab of vc with the cube rotation (see the class comment).
    void SwipeSetSelectedViewController(ViewController *vc);

    bool isRotating() const { return m_target != nullptr; }
    ViewController *rotationTarget() const { return m_target; }
    bool isRotationForward() const { return m_forward; }
    static constexpr int rotationDuration() { return 600; }
    QColor superviewColor() const { return m_superviewColor; }

    // The transform of one face of the cube at progress (0..1) of the turn,
    // for a face of the given size: the current tab's face or the target's.
    // It is flat (its depth row is zero): x, y and w place the face as the
    // turned cube seen in perspective, and everything is drawn at depth 0.
    Q_INVOKABLE QMatrix4x4 cubeFaceMatrix(double progress, bool targetFace, double width, double height) const;

signals:
    void animationChanged();
    void cubeChanged();

private:
    void finishRotation();

    uint m_animation = 0;
    QColor m_backgroundColor;  // invalid: unset
    QPointer<ViewController> m_target;
    bool m_forward = true;
    QColor m_superviewColor = Qt::transparent;
    QColor m_savedSuperviewColor;
    quint64 m_timer = 0;
};
