<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Varlo Navigator</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>A web browser for anonymous surfing.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Make Varlo the default browser</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Varlo could not be made the default browser: %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Les informations système ne sont pas disponibles actuellement</source>
        <translation>System information is not available at the moment</translation>
    </message>
</context>
<context>
    <name>AddBookmarkWindow</name>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>URL:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Bookmark name:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Updating....</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>erreur...</source>
        <translation>error...</translation>
    </message>
    <message>
        <source>Redemarrez Varlo pour les changements prennent effet</source>
        <translation>Restart Varlo for the changes to take effect</translation>
    </message>
</context>
<context>
    <name>AddressBar</name>
    <message>
        <source>Url:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Tapez ici l'adresse du site que vous voulez visiter</source>
        <translation>Type here the address of the site you want to visit</translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;GO</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Go!</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Suggestions</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>AnonymousGuard</name>
    <message>
        <source>style sheet</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>plug-in</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>shared worker</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>service worker</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>AppContext</name>
    <message>
        <source>Varlo could not save %1: %2.
The file keeps what it held before; Varlo will try again at the next save.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the file could not be written</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>BookmarkTree</name>
    <message>
        <source>no free name for %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the bookmark folder cannot be made</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" is taken already in that folder.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The bookmark is not there any more.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>A name cannot be empty.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" cannot be renamed.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>That folder is not there any more.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>A folder cannot go into itself.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" cannot be moved.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" cannot be deleted.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>New folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The folder cannot be made.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>BookmarksWindow</name>
    <message>
        <source>Bookmarks</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>New &amp;folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Move to folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Move</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Move to the folder chosen</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Import a bookmark file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Export to a bookmark file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Move &amp;to:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>New folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Delete the folder "%1" and every bookmark in it?</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Bookmarks (the top)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Import bookmarks</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Bookmark files (*.html *.htm);;All files (*)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 cannot be read as a bookmark file.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 holds no bookmarks.</source>
        <translation type="unfinished" />
    </message>
    <message numerus="yes">
        <source>%n bookmark(s) imported.</source>
        <translation>
            <numerusform>%n bookmark imported.</numerusform><numerusform>%n bookmarks imported.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n left out (addresses that are scripts or queries).</source>
        <translation>
            <numerusform>%n left out (an address that is a script or a query).</numerusform><numerusform>%n left out (addresses that are scripts or queries).</numerusform></translation>
    </message>
    <message>
        <source>Not written: %1.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Export bookmarks</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Bookmark files (*.html)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The bookmarks could not be written to %1: %2</source>
        <translation type="unfinished" />
    </message>
    <message numerus="yes">
        <source>%n bookmark(s) exported to %1.</source>
        <translation>
            <numerusform>%n bookmark exported to %1.</numerusform><numerusform>%n bookmarks exported to %1.</numerusform></translation>
    </message>
</context>
<context>
    <name>ConnectionRoad</name>
    <message>
        <source>A page of this computer</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This page comes from this computer: nothing of it goes over the network.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Through the proxy, encrypted to it</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This page of %1 comes through the proxy. The way to the proxy is encrypted (https); the proxy reads the page, and fetches it from the site over %2.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Between the proxy and the site, what you send and receive, passwords too, can be read on the way.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Through the proxy, not encrypted</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This page of %1 comes through the proxy over plain http: what you send and receive, passwords too, can be read on the way to the proxy, even when the site itself uses https.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Not secure: certificate problem</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>You went on to %1 past a problem with its certificate: someone on the way may read or change what you send and receive.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Encrypted</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The connection to %1 is encrypted (https): what you send and receive cannot be read on the way.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Not encrypted</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The connection to %1 is not encrypted (http): what you send and receive, passwords too, can be read on the way.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ContactForm</name>
    <message>
        <source>Contact Us</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Your message</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Send to support</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Email:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Your message:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Message sent...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Message not sent...Please verify your internet connection.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>erreur...</source>
        <translation>error...</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Save As</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Downloading %1 ...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Download...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The download of %1 failed.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>erreur...</source>
        <translation>error...</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Downloaded to %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Open &amp;folder</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>HandOff</name>
    <message>
        <source>%1 more addresses were handed to Varlo. Open them too, each in a window of its own?</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <source>Historique:</source>
        <translation>History:</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>All history</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Search the history</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Visits</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Delete the &amp;day</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Delete &amp;all</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Delete every visit of the history?</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>LoadingWindow</name>
    <message>
        <source>Loading...</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>Navigator</name>
    <message>
        <source>Tabs</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Stop (Esc)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Back (Alt+Left)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Forward (Alt+Right)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Reload</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Reload (F5)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Find on Quintra.Net</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Home (Alt+Home)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Bookmarks</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Show Bookmarks</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Add a new bookmark</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Anonymous Surf</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Normal Surf</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Anonymous Surfing Disabled</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>.
Click to see what was blocked or refused.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>New &amp;tab</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Url</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Save as</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Printer configuration</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Print preview</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Forget anonymous visits</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Close tab</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Reopen closed tab</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Restore previous session</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Find on this page</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Lan Tools</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Page informations</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Cookies informations</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Requests of this page</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;navigation history options</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;show navigation history</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;delete navigation history</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;All history…</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Block Popups</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>P&amp;references…</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Boo&amp;kmarks…</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>?</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Contact Us</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>A new version is available here</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>your settings (Varlo.ini)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Anonymous Surfing Enabled</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Send a password over a way that is not encrypted?</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Send the form anyway? "Send anyway" holds for %1 until the program ends.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Send anyway</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Don't send</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source> Loading ...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source> Complete.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>History of navigation</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Historique</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Cookies information</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Changes will take effect on the next start of Varlo Navigator</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>History...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no new message received</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Message...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no new version available</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Update...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Pas de page précédente</source>
        <translation>No previous page</translation>
    </message>
    <message>
        <source>Pas de page suivante</source>
        <translation>No next page</translation>
    </message>
</context>
<context>
    <name>NetworkToolsWindow</name>
    <message>
        <source>Internet Tools:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Injoinable...</source>
        <translation>Unreachable...</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Ping</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Host to ping:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Ping now</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Answer time</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Convert Ip adress into host name</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Ip adress:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Convert now</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>domain name</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Trace Route</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Target:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Tracert</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Impossible de joindre la machine distante</source>
        <translation>The remote machine cannot be reached</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Temps de Réponse: </source>
        <translation>Answer time: </translation>
    </message>
</context>
<context>
    <name>OpenUrlDialog</name>
    <message>
        <source>Open URL</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PageAnswers</name>
    <message>
        <source>show notifications</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>know your location</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>use your microphone</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>use your camera</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>use your camera and microphone</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>hide and hold the mouse pointer</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>see your screen</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>see your screen and hear its sound</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>use a feature of this computer</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its certificate is not trusted (no known authority signed it)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its certificate is for another host</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its certificate has expired or is not valid yet</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its certificate has been revoked</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its certificate is too weak to be trusted</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its certificate is not valid</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source> The page was stopped.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source> The page stopped working.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The process that showed this page crashed.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The process that showed this page was stopped.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The process that showed this page ended unexpectedly (code %1).</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The process that showed this page has ended.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PageInfoDialog</name>
    <message>
        <source>Page informations:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PagePropertiesDialog</name>
    <message>
        <source>Not available</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Title:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Modified:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Protocol:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Security:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Properties</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PageQuestions</name>
    <message>
        <source>%1 asked to use files or folders of this computer.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This browser does not give pages access to your files.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 asked to open %2: links.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This browser keeps opening such links as before.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 asked for a certificate of yours.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This browser sends none; the site may refuse the page.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 asked to %2: refused.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>In Anonymous Surf no site may %1.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 wants to %2.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Your answer holds for this site until the program ends.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Allow</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Deny</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Press Esc to leave full screen.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This page could not be shown</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Reload</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This page is not answering.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>It may be busy, or stuck. You can wait for it, or stop it.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Stop the page</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Wait</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Go on to %1 anyway</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The connection to %1 is not safe: %2.

</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The page was not opened.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The certificate of %1 is not valid</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PageRequestsWindow</name>
    <message>
        <source>Requests of this page</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Blocked or refused, newest first:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Blocked or refused requests</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Why</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Copy all of it as text</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sent through the proxy in place of their own address: </source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PageView</name>
    <message>
        <source>Find on this page</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Previous match (Shift+Enter)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Previous match</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Next match (Enter)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Next match</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Match case</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>HyperText Transfer Protocol</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>HyperText Transfer Protocol with Privacy</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File Protocol</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This document was received over a secure connection.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>This type of document does not have a security certificate.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PopupSwitch</name>
    <message>
        <source>Authorize Popups</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Blocking Popups</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Block Popups</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>  (Without Popups)</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>The start page must be an http, https or file address.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The search engine must be an http or https address with %s where the words go.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The proxy prefix must be an http or https address.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The download folder does not exist.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>When a window opens, show</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The &amp;default start page</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;This page:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Start page address</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The windows and tabs of the &amp;last session (at start, without asking)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Browsing</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Search engine</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Your own</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Search engine address, with %s where the words go</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Enter in the address box opens the address</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>New windows open in</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The mode used last</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Normal Surf</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Anonymous Surf</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Pop-ups let through open</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>In windows of their own</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>In tabs</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Your own proxy prefix</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>none: the proxy of Varlo's site</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Search engine:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;New windows open in:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Pop-ups let through &amp;open:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Your own &amp;proxy prefix:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Download folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the desktop's download folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>C&amp;hoose…</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Choose the download folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Ask where to save each download</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Save in:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Keep anonymous visits out of the history</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Clear the history when Varlo ends</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>SessionKeeper</name>
    <message>
        <source>Restore the windows and tabs of the last session?</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>StartupSequence</name>
    <message>
        <source>checking for new version</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>downloading connection informations...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>downloading menus</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>done.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>update complete!</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>SupportWindow</name>
    <message>
        <source>Support Varlo Navigator</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Thank you for using Varlo Navigator. Please click on the banner below. This will help us maintain a high quality service and is a manner to thank us. </source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Thank you for your help.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TabStrip</name>
    <message>
        <source>Close tab</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Close tab (Ctrl+W)</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>A new version is available</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>List of new functions in the new version:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Télécharger</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Non merci</source>
        <translation>No thanks</translation>
    </message>
</context>
<context>
    <name>VisitTableModel</name>
    <message>
        <source>Title</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Visited</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>WidgetPageDialogs</name>
    <message>
        <source>Save as</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Log in</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The proxy %1 asks for a user name and a password.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 asks for a user name and a password.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>
It says: “%1”</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation type="unfinished" />
    </message>
</context>
</TS>