<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Varlo Navigator</source>
        <translation>À propos de Varlo Navigator</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A web browser for anonymous surfing.</source>
        <translation>Un navigateur web pour surfer anonymement.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>&amp;Informations système...</translation>
    </message>
    <message>
        <source>Make Varlo the default browser</source>
        <translation>Faire de Varlo le navigateur par défaut</translation>
    </message>
    <message>
        <source>Varlo could not be made the default browser: %1</source>
        <translation>Varlo n’a pas pu devenir le navigateur par défaut : %1</translation>
    </message>
    <message>
        <source>Les informations système ne sont pas disponibles actuellement</source>
        <translation>Les informations système ne sont pas disponibles actuellement</translation>
    </message>
</context>
<context>
    <name>AddBookmarkWindow</name>
    <message>
        <source>Bookmark</source>
        <translation>Favori</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL :</translation>
    </message>
    <message>
        <source>Bookmark name:</source>
        <translation>Nom du favori :</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Updating....</source>
        <translation>Mise à jour....</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>erreur...</source>
        <translation>erreur...</translation>
    </message>
    <message>
        <source>Redemarrez Varlo pour les changements prennent effet</source>
        <translation>Redémarrez Varlo pour que les changements prennent effet</translation>
    </message>
</context>
<context>
    <name>AddressBar</name>
    <message>
        <source>Url:</source>
        <translation>Url :</translation>
    </message>
    <message>
        <source>Tapez ici l'adresse du site que vous voulez visiter</source>
        <translation>Tapez ici l'adresse du site que vous voulez visiter</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>&amp;GO</source>
        <translation>&amp;GO</translation>
    </message>
    <message>
        <source>Go!</source>
        <translation>Allez !</translation>
    </message>
    <message>
        <source>Suggestions</source>
        <translation>Suggestions</translation>
    </message>
</context>
<context>
    <name>AnonymousGuard</name>
    <message>
        <source>style sheet</source>
        <translation>feuille de style</translation>
    </message>
    <message>
        <source>plug-in</source>
        <translation>module externe</translation>
    </message>
    <message>
        <source>shared worker</source>
        <translation>worker partagé</translation>
    </message>
    <message>
        <source>service worker</source>
        <translation>service worker</translation>
    </message>
</context>
<context>
    <name>AppContext</name>
    <message>
        <source>Varlo could not save %1: %2.
The file keeps what it held before; Varlo will try again at the next save.</source>
        <translation>Varlo n’a pas pu enregistrer %1 : %2.
Le fichier garde ce qu’il contenait ; Varlo réessaiera au prochain enregistrement.</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>le fichier n’a pas pu être écrit</translation>
    </message>
</context>
<context>
    <name>BookmarkTree</name>
    <message>
        <source>no free name for %1</source>
        <translation>aucun nom libre pour %1</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>le dossier %1 ne peut pas être créé</translation>
    </message>
    <message>
        <source>the bookmark folder cannot be made</source>
        <translation>le dossier des favoris ne peut pas être créé</translation>
    </message>
    <message>
        <source>"%1" is taken already in that folder.</source>
        <translation>« %1 » existe déjà dans ce dossier.</translation>
    </message>
    <message>
        <source>The bookmark is not there any more.</source>
        <translation>Le favori n’est plus là.</translation>
    </message>
    <message>
        <source>A name cannot be empty.</source>
        <translation>Un nom ne peut pas être vide.</translation>
    </message>
    <message>
        <source>"%1" cannot be renamed.</source>
        <translation>« %1 » ne peut pas être renommé.</translation>
    </message>
    <message>
        <source>That folder is not there any more.</source>
        <translation>Ce dossier n’est plus là.</translation>
    </message>
    <message>
        <source>A folder cannot go into itself.</source>
        <translation>Un dossier ne peut pas aller dans lui-même.</translation>
    </message>
    <message>
        <source>"%1" cannot be moved.</source>
        <translation>« %1 » ne peut pas être déplacé.</translation>
    </message>
    <message>
        <source>"%1" cannot be deleted.</source>
        <translation>« %1 » ne peut pas être supprimé.</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>The folder cannot be made.</source>
        <translation>Le dossier ne peut pas être créé.</translation>
    </message>
</context>
<context>
    <name>BookmarksWindow</name>
    <message>
        <source>Bookmarks</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>New &amp;folder</source>
        <translation>Nouveau &amp;dossier</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Move to folder</source>
        <translation>Déplacer vers le dossier</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>Dé&amp;placer</translation>
    </message>
    <message>
        <source>Move to the folder chosen</source>
        <translation>Déplacer vers le dossier choisi</translation>
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation>&amp;Importer…</translation>
    </message>
    <message>
        <source>Import a bookmark file</source>
        <translation>Importer un fichier de favoris</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exporter…</translation>
    </message>
    <message>
        <source>Export to a bookmark file</source>
        <translation>Exporter vers un fichier de favoris</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Move &amp;to:</source>
        <translation>Déplacer &amp;vers :</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Delete the folder "%1" and every bookmark in it?</source>
        <translation>Supprimer le dossier « %1 » et tous les favoris qu’il contient ?</translation>
    </message>
    <message>
        <source>Bookmarks (the top)</source>
        <translation>Favoris (en haut)</translation>
    </message>
    <message>
        <source>Import bookmarks</source>
        <translation>Importer des favoris</translation>
    </message>
    <message>
        <source>Bookmark files (*.html *.htm);;All files (*)</source>
        <translation>Fichiers de favoris (*.html *.htm);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>%1 cannot be read as a bookmark file.</source>
        <translation>%1 ne peut pas être lu comme un fichier de favoris.</translation>
    </message>
    <message>
        <source>%1 holds no bookmarks.</source>
        <translation>%1 ne contient aucun favori.</translation>
    </message>
    <message numerus="yes">
        <source>%n bookmark(s) imported.</source>
        <translation>
            <numerusform>%n favori importé.</numerusform><numerusform>%n favoris importés.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n left out (addresses that are scripts or queries).</source>
        <translation>
            <numerusform>%n laissé de côté (adresse qui est un script ou une requête).</numerusform><numerusform>%n laissés de côté (adresses qui sont des scripts ou des requêtes).</numerusform></translation>
    </message>
    <message>
        <source>Not written: %1.</source>
        <translation>Non écrit : %1.</translation>
    </message>
    <message>
        <source>Export bookmarks</source>
        <translation>Exporter les favoris</translation>
    </message>
    <message>
        <source>Bookmark files (*.html)</source>
        <translation>Fichiers de favoris (*.html)</translation>
    </message>
    <message>
        <source>The bookmarks could not be written to %1: %2</source>
        <translation>Les favoris n’ont pas pu être écrits dans %1 : %2</translation>
    </message>
    <message numerus="yes">
        <source>%n bookmark(s) exported to %1.</source>
        <translation>
            <numerusform>%n favori exporté dans %1.</numerusform><numerusform>%n favoris exportés dans %1.</numerusform></translation>
    </message>
</context>
<context>
    <name>ConnectionRoad</name>
    <message>
        <source>A page of this computer</source>
        <translation>Une page de cet ordinateur</translation>
    </message>
    <message>
        <source>This page comes from this computer: nothing of it goes over the network.</source>
        <translation>Cette page vient de cet ordinateur : rien d’elle ne passe par le réseau.</translation>
    </message>
    <message>
        <source>Through the proxy, encrypted to it</source>
        <translation>Par le proxy, chiffré jusqu’à lui</translation>
    </message>
    <message>
        <source>This page of %1 comes through the proxy. The way to the proxy is encrypted (https); the proxy reads the page, and fetches it from the site over %2.</source>
        <translation>Cette page de %1 passe par le proxy. Le chemin jusqu’au proxy est chiffré (https) ; le proxy lit la page et la demande au site en %2.</translation>
    </message>
    <message>
        <source>Between the proxy and the site, what you send and receive, passwords too, can be read on the way.</source>
        <translation>Entre le proxy et le site, ce que vous envoyez et recevez, mots de passe compris, peut être lu en chemin.</translation>
    </message>
    <message>
        <source>Through the proxy, not encrypted</source>
        <translation>Par le proxy, non chiffré</translation>
    </message>
    <message>
        <source>This page of %1 comes through the proxy over plain http: what you send and receive, passwords too, can be read on the way to the proxy, even when the site itself uses https.</source>
        <translation>Cette page de %1 passe par le proxy en http simple : ce que vous envoyez et recevez, mots de passe compris, peut être lu en chemin jusqu’au proxy, même quand le site lui-même utilise https.</translation>
    </message>
    <message>
        <source>Not secure: certificate problem</source>
        <translation>Non sécurisé : problème de certificat</translation>
    </message>
    <message>
        <source>You went on to %1 past a problem with its certificate: someone on the way may read or change what you send and receive.</source>
        <translation>Vous êtes allé sur %1 malgré un problème de certificat : quelqu’un en chemin peut lire ou modifier ce que vous envoyez et recevez.</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>Chiffré</translation>
    </message>
    <message>
        <source>The connection to %1 is encrypted (https): what you send and receive cannot be read on the way.</source>
        <translation>La connexion à %1 est chiffrée (https) : ce que vous envoyez et recevez ne peut pas être lu en chemin.</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Non chiffré</translation>
    </message>
    <message>
        <source>The connection to %1 is not encrypted (http): what you send and receive, passwords too, can be read on the way.</source>
        <translation>La connexion à %1 n’est pas chiffrée (http) : ce que vous envoyez et recevez, mots de passe compris, peut être lu en chemin.</translation>
    </message>
</context>
<context>
    <name>ContactForm</name>
    <message>
        <source>Contact Us</source>
        <translation>Nous contacter</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menu</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Your message</source>
        <translation>Votre message</translation>
    </message>
    <message>
        <source>&amp;Send to support</source>
        <translation>&amp;Envoyer au support</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-mail :</translation>
    </message>
    <message>
        <source>Your message:</source>
        <translation>Votre message :</translation>
    </message>
    <message>
        <source>Message sent...</source>
        <translation>Message envoyé...</translation>
    </message>
    <message>
        <source>Message not sent...Please verify your internet connection.</source>
        <translation>Message non envoyé... Vérifiez votre connexion Internet.</translation>
    </message>
    <message>
        <source>erreur...</source>
        <translation>erreur...</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Downloading %1 ...</source>
        <translation>Téléchargement de %1 ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Download...</source>
        <translation>Téléchargement...</translation>
    </message>
    <message>
        <source>The download of %1 failed.</source>
        <translation>Le téléchargement de %1 a échoué.</translation>
    </message>
    <message>
        <source>erreur...</source>
        <translation>erreur...</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled.</source>
        <translation>Le téléchargement de %1 a été annulé.</translation>
    </message>
    <message>
        <source>Downloaded to %1</source>
        <translation>Téléchargé dans %1</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>Open &amp;folder</source>
        <translation>Ouvrir le &amp;dossier</translation>
    </message>
</context>
<context>
    <name>HandOff</name>
    <message>
        <source>%1 more addresses were handed to Varlo. Open them too, each in a window of its own?</source>
        <translation>%1 adresses de plus ont été confiées à Varlo. Les ouvrir aussi, chacune dans sa propre fenêtre ?</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <source>Historique:</source>
        <translation>Historique :</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>All history</source>
        <translation>Tout l’historique</translation>
    </message>
    <message>
        <source>Search the history</source>
        <translation>Chercher dans l’historique</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Chercher :</translation>
    </message>
    <message>
        <source>Visits</source>
        <translation>Visites</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Delete the &amp;day</source>
        <translation>Supprimer la &amp;journée</translation>
    </message>
    <message>
        <source>Delete &amp;all</source>
        <translation>Tout supp&amp;rimer</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Delete every visit of the history?</source>
        <translation>Supprimer toutes les visites de l’historique ?</translation>
    </message>
</context>
<context>
    <name>LoadingWindow</name>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
</context>
<context>
    <name>Navigator</name>
    <message>
        <source>Tabs</source>
        <translation>Onglets</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop (Esc)</source>
        <translation>Arrêter (Échap)</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Back (Alt+Left)</source>
        <translation>Précédent (Alt+Gauche)</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Forward (Alt+Right)</source>
        <translation>Suivant (Alt+Droite)</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Reload (F5)</source>
        <translation>Actualiser (F5)</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Find on Quintra.Net</source>
        <translation>Rechercher sur Quintra.Net</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>Home (Alt+Home)</source>
        <translation>Accueil (Alt+Origine)</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>Show Bookmarks</source>
        <translation>Afficher les favoris</translation>
    </message>
    <message>
        <source>Add a new bookmark</source>
        <translation>Ajouter un favori</translation>
    </message>
    <message>
        <source>Anonymous Surf</source>
        <translation>Surf anonyme</translation>
    </message>
    <message>
        <source>Normal Surf</source>
        <translation>Surf normal</translation>
    </message>
    <message>
        <source>Anonymous Surfing Disabled</source>
        <translation>Surf anonyme désactivé</translation>
    </message>
    <message>
        <source>.
Click to see what was blocked or refused.</source>
        <translation>.
Cliquez pour voir ce qui a été bloqué ou refusé.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>New &amp;tab</source>
        <translation>Nouvel &amp;onglet</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Url</source>
        <translation>&amp;Url</translation>
    </message>
    <message>
        <source>&amp;Save as</source>
        <translation>&amp;Enregistrer sous</translation>
    </message>
    <message>
        <source>&amp;Printer configuration</source>
        <translation>&amp;Configuration de l’imprimante</translation>
    </message>
    <message>
        <source>&amp;Print preview</source>
        <translation>&amp;Aperçu avant impression</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Propriétés</translation>
    </message>
    <message>
        <source>Forget anonymous visits</source>
        <translation>Oublier les visites anonymes</translation>
    </message>
    <message>
        <source>&amp;Close tab</source>
        <translation>&amp;Fermer l’onglet</translation>
    </message>
    <message>
        <source>Reopen closed tab</source>
        <translation>Rouvrir l’onglet fermé</translation>
    </message>
    <message>
        <source>Restore previous session</source>
        <translation>Restaurer la session précédente</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Find on this page</source>
        <translation>Rechercher dans cette page</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Lan Tools</source>
        <translation>Outils &amp;réseau</translation>
    </message>
    <message>
        <source>&amp;Page informations</source>
        <translation>Informations sur la &amp;page</translation>
    </message>
    <message>
        <source>&amp;Cookies informations</source>
        <translation>Informations sur les &amp;cookies</translation>
    </message>
    <message>
        <source>&amp;Requests of this page</source>
        <translation>&amp;Requêtes de cette page</translation>
    </message>
    <message>
        <source>&amp;navigation history options</source>
        <translation>Options de l’&amp;historique de navigation</translation>
    </message>
    <message>
        <source>&amp;show navigation history</source>
        <translation>&amp;Afficher l’historique de navigation</translation>
    </message>
    <message>
        <source>&amp;delete navigation history</source>
        <translation>&amp;Effacer l’historique de navigation</translation>
    </message>
    <message>
        <source>&amp;All history…</source>
        <translation>&amp;Tout l’historique…</translation>
    </message>
    <message>
        <source>&amp;Block Popups</source>
        <translation>&amp;Bloquer les pop-ups</translation>
    </message>
    <message>
        <source>P&amp;references…</source>
        <translation>P&amp;références…</translation>
    </message>
    <message>
        <source>Boo&amp;kmarks…</source>
        <translation>&amp;Favoris…</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>&amp;Contact Us</source>
        <translation>&amp;Nous contacter</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;À propos</translation>
    </message>
    <message>
        <source>A new version is available here</source>
        <translation>Une nouvelle version est disponible ici</translation>
    </message>
    <message>
        <source>your settings (Varlo.ini)</source>
        <translation>vos réglages (Varlo.ini)</translation>
    </message>
    <message>
        <source>Anonymous Surfing Enabled</source>
        <translation>Surf anonyme activé</translation>
    </message>
    <message>
        <source>Send a password over a way that is not encrypted?</source>
        <translation>Envoyer un mot de passe par un chemin non chiffré ?</translation>
    </message>
    <message>
        <source>Send the form anyway? "Send anyway" holds for %1 until the program ends.</source>
        <translation>Envoyer le formulaire quand même ? « Envoyer quand même » vaut pour %1 jusqu’à la fin du programme.</translation>
    </message>
    <message>
        <source>Send anyway</source>
        <translation>Envoyer quand même</translation>
    </message>
    <message>
        <source>Don't send</source>
        <translation>Ne pas envoyer</translation>
    </message>
    <message>
        <source> Loading ...</source>
        <translation> Chargement ...</translation>
    </message>
    <message>
        <source> Complete.</source>
        <translation> Terminé.</translation>
    </message>
    <message>
        <source>History of navigation</source>
        <translation>Historique de navigation</translation>
    </message>
    <message>
        <source>Historique</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Cookies information</source>
        <translation>Informations sur les cookies</translation>
    </message>
    <message>
        <source>Changes will take effect on the next start of Varlo Navigator</source>
        <translation>Les changements prendront effet au prochain démarrage de Varlo Navigator</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Historique...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>no new message received</source>
        <translation>aucun nouveau message reçu</translation>
    </message>
    <message>
        <source>Message...</source>
        <translation>Message...</translation>
    </message>
    <message>
        <source>no new version available</source>
        <translation>aucune nouvelle version disponible</translation>
    </message>
    <message>
        <source>Update...</source>
        <translation>Mise à jour...</translation>
    </message>
    <message>
        <source>Pas de page précédente</source>
        <translation>Pas de page précédente</translation>
    </message>
    <message>
        <source>Pas de page suivante</source>
        <translation>Pas de page suivante</translation>
    </message>
</context>
<context>
    <name>NetworkToolsWindow</name>
    <message>
        <source>Internet Tools:</source>
        <translation>Outils Internet :</translation>
    </message>
    <message>
        <source>Injoinable...</source>
        <translation>Injoignable...</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menu</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>Host to ping:</source>
        <translation>Hôte à pinger :</translation>
    </message>
    <message>
        <source>&amp;Ping now</source>
        <translation>&amp;Pinger</translation>
    </message>
    <message>
        <source>Answer time</source>
        <translation>Temps de réponse</translation>
    </message>
    <message>
        <source>Convert Ip adress into host name</source>
        <translation>Convertir une adresse IP en nom d’hôte</translation>
    </message>
    <message>
        <source>Ip adress:</source>
        <translation>Adresse IP :</translation>
    </message>
    <message>
        <source>&amp;Convert now</source>
        <translation>&amp;Convertir</translation>
    </message>
    <message>
        <source>domain name</source>
        <translation>nom de domaine</translation>
    </message>
    <message>
        <source>Trace Route</source>
        <translation>Trace de route</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>Cible :</translation>
    </message>
    <message>
        <source>&amp;Tracert</source>
        <translation>&amp;Tracer</translation>
    </message>
    <message>
        <source>Impossible de joindre la machine distante</source>
        <translation>Impossible de joindre la machine distante</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Temps de Réponse: </source>
        <translation>Temps de Réponse : </translation>
    </message>
</context>
<context>
    <name>OpenUrlDialog</name>
    <message>
        <source>Open URL</source>
        <translation>Ouvrir une URL</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>PageAnswers</name>
    <message>
        <source>show notifications</source>
        <translation>afficher des notifications</translation>
    </message>
    <message>
        <source>know your location</source>
        <translation>connaître votre position</translation>
    </message>
    <message>
        <source>use your microphone</source>
        <translation>utiliser votre micro</translation>
    </message>
    <message>
        <source>use your camera</source>
        <translation>utiliser votre caméra</translation>
    </message>
    <message>
        <source>use your camera and microphone</source>
        <translation>utiliser votre caméra et votre micro</translation>
    </message>
    <message>
        <source>hide and hold the mouse pointer</source>
        <translation>masquer et retenir le pointeur de la souris</translation>
    </message>
    <message>
        <source>see your screen</source>
        <translation>voir votre écran</translation>
    </message>
    <message>
        <source>see your screen and hear its sound</source>
        <translation>voir votre écran et entendre son son</translation>
    </message>
    <message>
        <source>use a feature of this computer</source>
        <translation>utiliser une fonction de cet ordinateur</translation>
    </message>
    <message>
        <source>its certificate is not trusted (no known authority signed it)</source>
        <translation>son certificat n’est pas reconnu (aucune autorité connue ne l’a signé)</translation>
    </message>
    <message>
        <source>its certificate is for another host</source>
        <translation>son certificat est celui d’un autre hôte</translation>
    </message>
    <message>
        <source>its certificate has expired or is not valid yet</source>
        <translation>son certificat a expiré ou n’est pas encore valide</translation>
    </message>
    <message>
        <source>its certificate has been revoked</source>
        <translation>son certificat a été révoqué</translation>
    </message>
    <message>
        <source>its certificate is too weak to be trusted</source>
        <translation>son certificat est trop faible pour être fiable</translation>
    </message>
    <message>
        <source>its certificate is not valid</source>
        <translation>son certificat n’est pas valide</translation>
    </message>
    <message>
        <source> The page was stopped.</source>
        <translation> La page a été arrêtée.</translation>
    </message>
    <message>
        <source> The page stopped working.</source>
        <translation> La page ne fonctionne plus.</translation>
    </message>
    <message>
        <source>The process that showed this page crashed.</source>
        <translation>Le processus qui affichait cette page a planté.</translation>
    </message>
    <message>
        <source>The process that showed this page was stopped.</source>
        <translation>Le processus qui affichait cette page a été arrêté.</translation>
    </message>
    <message>
        <source>The process that showed this page ended unexpectedly (code %1).</source>
        <translation>Le processus qui affichait cette page s’est terminé de façon inattendue (code %1).</translation>
    </message>
    <message>
        <source>The process that showed this page has ended.</source>
        <translation>Le processus qui affichait cette page s’est terminé.</translation>
    </message>
</context>
<context>
    <name>PageInfoDialog</name>
    <message>
        <source>Page informations:</source>
        <translation>Informations sur la page :</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
</context>
<context>
    <name>PagePropertiesDialog</name>
    <message>
        <source>Not available</source>
        <translation>Non disponible</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titre :</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse :</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modifiée :</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Protocole :</translation>
    </message>
    <message>
        <source>Security:</source>
        <translation>Sécurité :</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
</context>
<context>
    <name>PageQuestions</name>
    <message>
        <source>%1 asked to use files or folders of this computer.</source>
        <translation>%1 a demandé à utiliser des fichiers ou dossiers de cet ordinateur.</translation>
    </message>
    <message>
        <source>This browser does not give pages access to your files.</source>
        <translation>Ce navigateur ne donne pas aux pages l’accès à vos fichiers.</translation>
    </message>
    <message>
        <source>%1 asked to open %2: links.</source>
        <translation>%1 a demandé à ouvrir les liens %2:.</translation>
    </message>
    <message>
        <source>This browser keeps opening such links as before.</source>
        <translation>Ce navigateur continue d’ouvrir ces liens comme avant.</translation>
    </message>
    <message>
        <source>%1 asked for a certificate of yours.</source>
        <translation>%1 a demandé un de vos certificats.</translation>
    </message>
    <message>
        <source>This browser sends none; the site may refuse the page.</source>
        <translation>Ce navigateur n’en envoie aucun ; le site peut refuser la page.</translation>
    </message>
    <message>
        <source>%1 asked to %2: refused.</source>
        <translation>%1 a demandé à %2 : refusé.</translation>
    </message>
    <message>
        <source>In Anonymous Surf no site may %1.</source>
        <translation>En surf anonyme, aucun site ne peut %1.</translation>
    </message>
    <message>
        <source>%1 wants to %2.</source>
        <translation>%1 veut %2.</translation>
    </message>
    <message>
        <source>Your answer holds for this site until the program ends.</source>
        <translation>Votre réponse vaut pour ce site jusqu’à la fin du programme.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Autoriser</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Press Esc to leave full screen.</source>
        <translation>Appuyez sur Échap pour quitter le plein écran.</translation>
    </message>
    <message>
        <source>This page could not be shown</source>
        <translation>Cette page n’a pas pu être affichée</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>This page is not answering.</source>
        <translation>Cette page ne répond pas.</translation>
    </message>
    <message>
        <source>It may be busy, or stuck. You can wait for it, or stop it.</source>
        <translation>Elle est peut-être occupée, ou bloquée. Vous pouvez l’attendre, ou l’arrêter.</translation>
    </message>
    <message>
        <source>Stop the page</source>
        <translation>Arrêter la page</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Attendre</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Go on to %1 anyway</source>
        <translation>Aller sur %1 quand même</translation>
    </message>
    <message>
        <source>The connection to %1 is not safe: %2.

</source>
        <translation>La connexion à %1 n’est pas sûre : %2.

</translation>
    </message>
    <message>
        <source>The page was not opened.</source>
        <translation>La page n’a pas été ouverte.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not valid</source>
        <translation>Le certificat de %1 n’est pas valide</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PageRequestsWindow</name>
    <message>
        <source>Requests of this page</source>
        <translation>Requêtes de cette page</translation>
    </message>
    <message>
        <source>&amp;Blocked or refused, newest first:</source>
        <translation>&amp;Bloquées ou refusées, les plus récentes d’abord :</translation>
    </message>
    <message>
        <source>Blocked or refused requests</source>
        <translation>Requêtes bloquées ou refusées</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Sorte</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>Pourquoi</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy all of it as text</source>
        <translation>Tout copier en texte</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Sent through the proxy in place of their own address: </source>
        <translation>Envoyées par le proxy à la place de leur propre adresse : </translation>
    </message>
</context>
<context>
    <name>PageView</name>
    <message>
        <source>Find on this page</source>
        <translation>Rechercher dans cette page</translation>
    </message>
    <message>
        <source>Previous match (Shift+Enter)</source>
        <translation>Occurrence précédente (Maj+Entrée)</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Occurrence précédente</translation>
    </message>
    <message>
        <source>Next match (Enter)</source>
        <translation>Occurrence suivante (Entrée)</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>Occurrence suivante</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>HyperText Transfer Protocol</source>
        <translation>Protocole de transfert hypertexte</translation>
    </message>
    <message>
        <source>HyperText Transfer Protocol with Privacy</source>
        <translation>Protocole de transfert hypertexte sécurisé</translation>
    </message>
    <message>
        <source>File Protocol</source>
        <translation>Protocole de fichier</translation>
    </message>
    <message>
        <source>This document was received over a secure connection.</source>
        <translation>Ce document a été reçu par une connexion sécurisée.</translation>
    </message>
    <message>
        <source>This type of document does not have a security certificate.</source>
        <translation>Ce type de document n’a pas de certificat de sécurité.</translation>
    </message>
</context>
<context>
    <name>PopupSwitch</name>
    <message>
        <source>Authorize Popups</source>
        <translation>Pop-ups autorisés</translation>
    </message>
    <message>
        <source>Blocking Popups</source>
        <translation>Pop-ups bloqués</translation>
    </message>
    <message>
        <source>Block Popups</source>
        <translation>Bloquer les pop-ups</translation>
    </message>
    <message>
        <source>  (Without Popups)</source>
        <translation>  (Sans pop-ups)</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>The start page must be an http, https or file address.</source>
        <translation>La page de démarrage doit être une adresse http, https ou file.</translation>
    </message>
    <message>
        <source>The search engine must be an http or https address with %s where the words go.</source>
        <translation>Le moteur de recherche doit être une adresse http ou https avec %s à la place des mots.</translation>
    </message>
    <message>
        <source>The proxy prefix must be an http or https address.</source>
        <translation>Le préfixe du proxy doit être une adresse http ou https.</translation>
    </message>
    <message>
        <source>The download folder does not exist.</source>
        <translation>Le dossier de téléchargement n’existe pas.</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>When a window opens, show</source>
        <translation>À l’ouverture d’une fenêtre, afficher</translation>
    </message>
    <message>
        <source>The &amp;default start page</source>
        <translation>La page de démarrage par &amp;défaut</translation>
    </message>
    <message>
        <source>&amp;This page:</source>
        <translation>Cette &amp;page :</translation>
    </message>
    <message>
        <source>Start page address</source>
        <translation>Adresse de la page de démarrage</translation>
    </message>
    <message>
        <source>The windows and tabs of the &amp;last session (at start, without asking)</source>
        <translation>Les fenêtres et onglets de la &amp;dernière session (au démarrage, sans demander)</translation>
    </message>
    <message>
        <source>Browsing</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Search engine</source>
        <translation>Moteur de recherche</translation>
    </message>
    <message>
        <source>Your own</source>
        <translation>Le vôtre</translation>
    </message>
    <message>
        <source>Search engine address, with %s where the words go</source>
        <translation>Adresse du moteur de recherche, avec %s à la place des mots</translation>
    </message>
    <message>
        <source>&amp;Enter in the address box opens the address</source>
        <translation>&amp;Entrée dans la barre d’adresse ouvre l’adresse</translation>
    </message>
    <message>
        <source>New windows open in</source>
        <translation>Les nouvelles fenêtres s’ouvrent en</translation>
    </message>
    <message>
        <source>The mode used last</source>
        <translation>Le dernier mode utilisé</translation>
    </message>
    <message>
        <source>Normal Surf</source>
        <translation>Surf normal</translation>
    </message>
    <message>
        <source>Anonymous Surf</source>
        <translation>Surf anonyme</translation>
    </message>
    <message>
        <source>Pop-ups let through open</source>
        <translation>Les pop-ups autorisés s’ouvrent</translation>
    </message>
    <message>
        <source>In windows of their own</source>
        <translation>Dans leur propre fenêtre</translation>
    </message>
    <message>
        <source>In tabs</source>
        <translation>Dans des onglets</translation>
    </message>
    <message>
        <source>Your own proxy prefix</source>
        <translation>Votre propre préfixe de proxy</translation>
    </message>
    <message>
        <source>none: the proxy of Varlo's site</source>
        <translation>aucun : le proxy du site de Varlo</translation>
    </message>
    <message>
        <source>&amp;Search engine:</source>
        <translation>&amp;Moteur de recherche :</translation>
    </message>
    <message>
        <source>&amp;New windows open in:</source>
        <translation>Les &amp;nouvelles fenêtres s’ouvrent en :</translation>
    </message>
    <message>
        <source>Pop-ups let through &amp;open:</source>
        <translation>Les pop-ups autorisés s’&amp;ouvrent :</translation>
    </message>
    <message>
        <source>Your own &amp;proxy prefix:</source>
        <translation>Votre &amp;préfixe de proxy :</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Téléchargements</translation>
    </message>
    <message>
        <source>Download folder</source>
        <translation>Dossier de téléchargement</translation>
    </message>
    <message>
        <source>the desktop's download folder</source>
        <translation>le dossier de téléchargement du bureau</translation>
    </message>
    <message>
        <source>C&amp;hoose…</source>
        <translation>C&amp;hoisir…</translation>
    </message>
    <message>
        <source>Choose the download folder</source>
        <translation>Choisir le dossier de téléchargement</translation>
    </message>
    <message>
        <source>&amp;Ask where to save each download</source>
        <translation>&amp;Demander où enregistrer chaque téléchargement</translation>
    </message>
    <message>
        <source>Save in:</source>
        <translation>Enregistrer dans :</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>&amp;Keep anonymous visits out of the history</source>
        <translation>&amp;Garder les visites anonymes hors de l’historique</translation>
    </message>
    <message>
        <source>&amp;Clear the history when Varlo ends</source>
        <translation>&amp;Effacer l’historique à la fermeture de Varlo</translation>
    </message>
</context>
<context>
    <name>SessionKeeper</name>
    <message>
        <source>Restore the windows and tabs of the last session?</source>
        <translation>Restaurer les fenêtres et onglets de la dernière session ?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Toujours</translation>
    </message>
</context>
<context>
    <name>StartupSequence</name>
    <message>
        <source>checking for new version</source>
        <translation>recherche d’une nouvelle version</translation>
    </message>
    <message>
        <source>downloading connection informations...</source>
        <translation>téléchargement des informations de connexion...</translation>
    </message>
    <message>
        <source>downloading menus</source>
        <translation>téléchargement des menus</translation>
    </message>
    <message>
        <source>done.</source>
        <translation>terminé.</translation>
    </message>
    <message>
        <source>update complete!</source>
        <translation>mise à jour terminée !</translation>
    </message>
</context>
<context>
    <name>SupportWindow</name>
    <message>
        <source>Support Varlo Navigator</source>
        <translation>Soutenir Varlo Navigator</translation>
    </message>
    <message>
        <source>Thank you for using Varlo Navigator. Please click on the banner below. This will help us maintain a high quality service and is a manner to thank us. </source>
        <translation>Merci d’utiliser Varlo Navigator. Cliquez sur la bannière ci-dessous : cela nous aide à garder un service de qualité et c’est une façon de nous remercier. </translation>
    </message>
    <message>
        <source>Thank you for your help.</source>
        <translation>Merci de votre aide.</translation>
    </message>
</context>
<context>
    <name>TabStrip</name>
    <message>
        <source>Close tab</source>
        <translation>Fermer l’onglet</translation>
    </message>
    <message>
        <source>Close tab (Ctrl+W)</source>
        <translation>Fermer l’onglet (Ctrl+W)</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>A new version is available</source>
        <translation>Une nouvelle version est disponible</translation>
    </message>
    <message>
        <source>List of new functions in the new version:</source>
        <translation>Liste des nouvelles fonctions de la nouvelle version :</translation>
    </message>
    <message>
        <source>Télécharger</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Non merci</source>
        <translation>Non merci</translation>
    </message>
</context>
<context>
    <name>VisitTableModel</name>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Visited</source>
        <translation>Visitée</translation>
    </message>
</context>
<context>
    <name>WidgetPageDialogs</name>
    <message>
        <source>Save as</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a user name and a password.</source>
        <translation>Le proxy %1 demande un nom d’utilisateur et un mot de passe.</translation>
    </message>
    <message>
        <source>%1 asks for a user name and a password.</source>
        <translation>%1 demande un nom d’utilisateur et un mot de passe.</translation>
    </message>
    <message>
        <source>
It says: “%1”</source>
        <translation>
Il indique : « %1 »</translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation>Nom d’&amp;utilisateur :</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Mot de passe :</translation>
    </message>
</context>
</TS>