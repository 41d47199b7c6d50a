/*
 * Implements the agreement page. The screen owns a web view made in the constructor, and
 * viewDidLoad loads the fixed agreement HTML into it once. Because agreementHtml is static, the
 * text can be had without a screen.
 */
#include "LKXYViewController.h"

#include "LKWebView.h"

LKXYViewController::LKXYViewController(QObject *parent)
    : ViewController(parent), m_webView(new LKWebView(this))
{
    setTitle(QStringLiteral("用户协议"));
}

void LKXYViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The page is loaded when the view loads, not at construction. It is loaded once per load,
    // with no base address.
    m_webView->loadHTMLString(agreementHtml());
}

// Returns the same literal text on every call. It is built with an h3 title, h4 section headings
// and one paragraph per clause, and ends with a line break.
QString LKXYViewController::agreementHtml()
{
    // Paragraphs are set apart by runs of blanks in the text, which the page ignores.
    return QStringLiteral(
        "<h3>注册协议：</h3>"
        "<p>欢迎使用Kwendalor。在使用Kwendalor的各项服务之前，请您务必仔细阅读并充分理解本协议的全部内容。"
        "您使用Kwendalor的服务，即视为您已阅读、理解并接受本协议。</p>        "
        "<h4>一．总则</h4>"
        "<p>1.1 用户只有在接受本协议及Kwendalor社区的全部规则之后，方能成为Kwendalor的用户；"
        "用户注册成功，即表示用户同意接受本协议及社区全部规则的约束。</p>        "
        "<p>1.2 Kwendalor根据运营需要，有权随时修改本协议，修改后的协议一经公布即代替原协议，恕不另行通知。</p>        "
        "<h4>二．帐户</h4>"
        "<p>2.1 用户以下列名称注册的帐户，Kwendalor有权禁止其参与一切活动：</p>        "
        "<p>（1）党和国家领导人或其他知名人士的真实姓名、字号、艺名、笔名，或与之谐音、近音的名称；</p>        "
        "<p>（2）国家机构或其他机构的名称；</p>        "
        "<p>（3）未经Kwendalor许可、带有广告性质的公司、组织或团体的名称；</p>        "
        "<p>（4）与Kwendalor、其产品、社区或版块的名称相同或相近的名称；</p>        "
        "<p>（5）带有联系方式的名称，如本人或他人的手机号码、QQ号码、QQ群号等；</p>        "
        "<p>（6）带有恶意人身攻击或污秽字眼的名称；</p>        "
        "<p>（7）“版主”、“超级版主”、“管理员”等名称；</p>        "
        "<p>（8）以机器批量注册的帐户。</p>        "
        "<p>2.2 用户应妥善保管自己的帐户和密码；因用户保管不善造成的一切损失，Kwendalor不承担任何责任。</p>        "
        "<h4>三．使用</h4>"
        "<p>3.1 欢迎用户参与交流和讨论，但用户发表、转载或传送的内容含有下列信息之一的，Orvensk有权视情况予以处理：</p>        "
        "<p>——违反宪法确定的基本原则，危害国家安全，泄露国家秘密，颠覆国家政权，破坏国家统一，损害国家荣誉和利益的；</p>        "
        "<p>——煽动民族仇恨、民族歧视，破坏民族团结，宣扬邪教和封建迷信，散布谣言，扰乱社会秩序的；</p>        "
        "<p>——涉及政治、军事话题，含有淫秽、色情或其他不健康内容，赌博、暴力、凶杀、恐怖或者教唆犯罪的；</p>        "
        "<p>——侮辱、诽谤他人，暴露或侵害他人隐私和合法权益的；</p>        "
        "<p>——非Kwendalor指定的团体和组织进行商业活动的；</p>        "
        "<p>——法律、行政法规禁止的其他内容；</p>        "
        "<p>——恶意发布他人联系方式、照片或其他隐私的。</p>        "
        "<br/>");
}
