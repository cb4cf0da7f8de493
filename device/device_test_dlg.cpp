#include "device/device_test_dlg.h"

#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <algorithm>
#include <iterator>

namespace {

struct Key {
    UINT id;
    const char* name;
};

constexpr Key kKeys[] = {
    {IDC_KEY_C, "C"},        {IDC_KEY_C_SHARP, "C+"}, {IDC_KEY_D, "D"},       {IDC_KEY_D_SHARP, "D+"}, {IDC_KEY_E, "E"},
    {IDC_KEY_F, "F"},        {IDC_KEY_F_SHARP, "F+"}, {IDC_KEY_G, "G"},       {IDC_KEY_G_SHARP, "G+"}, {IDC_KEY_A, "A"},
    {IDC_KEY_A_SHARP, "A+"}, {IDC_KEY_B, "B"},        {IDC_KEY_UPPER_C, "c"},
};

}  // namespace

CDeviceTest::CDeviceTest(CTarveloDoc* pDoc, QWidget* parent) : CDialog(IDD_DEVICE_TEST, parent), m_pDoc(pDoc) {}

void CDeviceTest::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MELODY, m_editMelody);
}

bool CDeviceTest::OnCmdMsg(UINT nID, bool run)
{
    const auto key = std::find_if(std::begin(kKeys), std::end(kKeys), [nID](const Key& k) { return k.id == nID; });
    if (key == std::end(kKeys))
        return CDialog::OnCmdMsg(nID, run);
    if (run)
        PlayNote(QString::fromLatin1(key->name));
    return true;
}

void CDeviceTest::OnOK()
{
    m_pDoc->PlayMelody(m_editMelody.GetWindowText());
}

int CDeviceTest::PlayNote(const QString& name)
{
    m_editMelody.SetWindowText(m_editMelody.GetWindowText() + name);
    m_pDoc->PlayTone(name);
    return 0;
}
